/*
 * BuildSceneModel turns one model block into a loaded model under the scene root. It builds the
 * matrix from position, rotation and scale, loads the model by its file name, adopts the nested
 * entities, copies quoted properties as keys and joins the world's root group. It also records the
 * id, user data and target names in the scene context, which LoadScene uses once the whole file is
 * read.
 */
#include "assets/model.h"
#include "assets/model_load.h"
#include "math/text.h"
#include "platform/filesystem.h"
#include "runtime/log.h"
#include "scenefile/scene_builders.h"
#include "scenefile/scene_text.h"

namespace vantor {

namespace {

// Up to three numbers over (1, 1, 1); a block without the property (or with
// an empty one) gives `absent`.
TVec3 PlacementVector(const TSceneBlock& block, const char* name, const TVec3& absent) {
    const std::string* value = block.Find(name);
    if (!value || value->empty()) return absent;
    // Missing components default to 1 rather than 0: "5,2" gives (5, 2, 1).
    TVec3 v{1, 1, 1};
    const std::vector<std::string> parts = SplitText(*value, ',');
    float* xyz[] = {&v.x, &v.y, &v.z};
    for (size_t i = 0; i < parts.size() && i < 3; ++i)
        *xyz[i] = static_cast<float>(LeadingNumber(parts[i]));
    return v;
}

// The first three numbers when the value has three parts or more.
bool ThreeNumbers(const TSceneBlock& block, const char* name, TVec3* out) {
    const std::string* value = block.Find(name);
    if (!value) return false;
    const std::vector<std::string> parts = SplitText(*value, ',');
    if (parts.size() < 3) return false;
    *out = {float(LeadingNumber(parts[0])), float(LeadingNumber(parts[1])),
            float(LeadingNumber(parts[2]))};
    return true;
}

void SetUserKeys(TModel& model, const TSceneBlock& block) {
    model.LockKeys();
    for (const auto& [name, value] : block.properties) {
        // Only names that begin with a quote become keys. Every quote is removed, and the reader
        // has already lowercased the name, so "Color" in quotes becomes color.
        if (name.empty() || name[0] != '"') continue;
        std::string key;
        for (char c : name)
            if (c != '"') key += c;
        model.SetKey(key, value);
    }
    model.UnlockKeys();
}

} // namespace

TSceneItem BuildSceneModel(TSceneContext& scene, const TSceneBlock& block) {
    TVec3 rotation = PlacementVector(block, "rotation", {0, 0, 0});
    const TMat4 matrix =
        TMat4::FromTransRotScale(PlacementVector(block, "position", {0, 0, 0}), rotation.ToQuat(),
                                 PlacementVector(block, "scale", {1, 1, 1}));
    const std::string path = block.Value("path");
    TModel* model = LoadModel("abstract::" + StripDir(path));
    // On failure the nested entities stay where their own builders put them, under the scene root.
    if (!model) {
        AppLog("Failed to load model \"" + path + "\".", LOG_WARNING);
        return {};
    }
    Ref<TEntity> keep(model);
    model->SetMatrix(matrix);
    model->SetParent(scene.root, 0);
    TVec3 v;
    // Values with three parts or more are applied again here, after parenting; shorter ones reach
    // only the matrix.
    if (ThreeNumbers(block, "position", &v)) model->SetPosition(v, 0);
    if (ThreeNumbers(block, "rotation", &v)) model->SetRotation(v, 0);
    if (ThreeNumbers(block, "scale", &v)) model->SetScale(v);
    // Nested groups are not attached to the model; only entities are reparented.
    for (const TSceneItem& child : block.children)
        if (child.entity) child.entity->SetParent(model, 0);
    SetUserKeys(*model, block);
    model->SetGroup(scene.rootgroup, 0);
    if (const std::string* id = block.Find("id")) scene.ids[*id] = keep;
    TEntityInfo& info = scene.objects.emplace_back();
    info.entity = keep;
    info.userdata = block.userdata;
    // A missing targetN property gives an empty name, which ResolveTargets skips.
    for (int i = 0; i < kSceneTargets; ++i)
        info.targetid[i] = block.Value("target" + std::to_string(i));
    model->Fix();
    return {keep, nullptr};
}

} // namespace vantor
