/*
 * LoadScene reads one scene file through a buffered stream into a new root pivot. After the header
 * check, top-level keys go onto the pivot, and BuildSceneObject builds each object block as the
 * reader finishes it. Targets and Load hooks wait until the whole file is read, so a target may
 * name a model further down and a hook sees the finished scene. All loading state lives in the
 * local TSceneContext.
 */
#include "scenefile/scene_load.h"

#include "platform/buffered_stream.h"
#include "platform/filesystem.h"
#include "scene/entity_api.h"
#include "scene/group.h"
#include "scene/pivot.h"
#include "scene/world.h"
#include "scene/world_api.h"
#include "scenefile/scene_builders.h"
#include "scenefile/scene_hooks.h"

#include <algorithm>

namespace vantor {

namespace {

// Lines are read a byte at a time: keep them out of the file's own reads.
constexpr int kSceneBufferBytes = 1 << 16;

TSceneItem BuildSceneObject(TSceneContext& scene, const TSceneBlock& block) {
    if (block.kind == "model") return BuildSceneModel(scene, block);
    if (block.kind == "group") return BuildSceneGroup(scene, block);
    // Block kinds arrive lowercased. A terrain or any unknown kind yields an empty item, which the
    // reader leaves out of the parent's children.
    if (block.kind == "terrain") BuildSceneTerrain(scene, block);
    return {};
}

void ResolveTargets(const TSceneContext& scene) {
    for (const TEntityInfo& info : scene.objects)
        for (int i = 0; i < kSceneTargets; ++i) {
            if (info.targetid[i].empty()) continue;
            const auto it = scene.ids.find(info.targetid[i]);
            // Empty and unknown ids are skipped; i is the target slot, and a duplicate id resolves
            // to the last model that declared it.
            if (it != scene.ids.end()) info.entity->SetTarget(it->second.get(), i);
        }
}

void CallLoadHooks(const TSceneContext& scene) {
    auto callLoad = SceneScriptHooks().callLoad;
    if (!callLoad) return;
    // Only models with user data get a Load call, in the order they were completed.
    for (const TEntityInfo& info : scene.objects)
        if (!info.userdata.empty()) callLoad(info.entity.get(), info.userdata);
}

} // namespace

TSceneScriptHooks& SceneScriptHooks() {
    static TSceneScriptHooks hooks;
    return hooks;
}

TSceneItem BuildSceneGroup(TSceneContext& scene, const TSceneBlock& block) {
    Ref<TGroup> group(TGroup::Create(scene.rootgroup));
    for (const TSceneItem& child : block.children) {
        // Nested models and groups move from where their own builders put them into the new group
        // under the world's root group.
        if (child.entity) child.entity->SetGroup(group.get(), 1);
        if (child.group) child.group->SetGroup(group.get());
    }
    return {nullptr, group};
}

TPivot* LoadScene(const std::string& path, const TSceneProgress& progress) {
    TWorld* world = CurrentWorld();
    if (!world) return nullptr;
    Ref<TStream> file = ReadStream(path);
    if (!file) return nullptr;
    TSceneReader reader(MakeRef<TBufferedStream>(file, kSceneBufferBytes), path);
    if (!reader.ReadHeader()) {
        file->Close();
        return nullptr;
    }
    TSceneContext scene;
    scene.path = path;
    scene.base = StripExt(path);
    scene.root = CreatePivot(nullptr);
    scene.rootgroup = world->root;
    float reported = 0;
    // reported only rises, so the callback never sees a fraction smaller than one it saw before.
    scene.step = [&] {
        if (!progress) return;
        reported = std::max(reported, reader.Fraction());
        progress(reported);
    };
    reader.ReadTopLevel(
        [&](const std::string& key, const std::string& value) { scene.root->SetKey(key, value); },
        [&](TSceneBlock& block) {
            TSceneItem item = BuildSceneObject(scene, block);
            scene.step();
            return item;
        });
    ResolveTargets(scene);
    CallLoadHooks(scene);
    file->Close();
    TPivot* root = scene.root;
    EntityViewRange(root, 3, 0);
    if (progress) progress(1);
    return root;
}

} // namespace vantor
