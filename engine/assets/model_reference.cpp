/*
 * Implements the shared model reference: running its class script through the host's hooks,
 * holding the level meshes and instancing them. Instance creates a TModel and links it into
 * instances. InstanceTo then copies each level, builds the physics body from the shared shape,
 * calls the class's CreateObject and applies the default keys through SetKey. ResetLua reruns the
 * script and puts instances back on the world update lists. Free releases the meshes and the class
 * and leaves the cache.
 */
#include "assets/model_reference.h"

#include "assets/model.h"
#include "assets/model_hooks.h"
#include "assets/reference_cache.h"
#include "geometry/surface_bodies.h"
#include "platform/filesystem.h"
#include "platform/stream.h"
#include "runtime/log.h"
#include "scene/group.h"
#include "scene/world.h"

namespace vantor {

TModelScriptHooks& ModelScriptHooks() {
    // Function-local static: one hook table for the process, created on first use.
    static TModelScriptHooks hooks;
    return hooks;
}

TModelRef::TModelRef() = default;

TModelRef::~TModelRef() {
    Print("Deleting model reference \"" + path + "\".");
}

TModelRef* TModelRef::Find(const std::string& path) {
    return TReferenceCache<TModelRef>::Find(path);
}

int TModelRef::FileExists(const std::string& path) {
    // Existence is tested by opening the file for reading; an empty path counts as absent.
    return !path.empty() && ReadStream(path) ? 1 : 0;
}

void TModelRef::SetEntityModel(TEntity* entity, TEntity* model) {
    if (!entity) return;
    entity->model = model;
    entity->kids.ForEach([&](TEntity* kid) { SetEntityModel(kid, model); });
}

std::string TModelRef::ScriptFile() const {
    const std::string base = StripExt(path);
    for (const char* ext : {".lua", ".luac"})
        if (FileExists(base + ext)) return base + ext;
    return "";
}

void TModelRef::ResetLua() {
    // Every bit is set again, so each hook of the new script is looked up afresh.
    scriptflags = SCRIPT_ALL;
    const std::string file = ScriptFile();
    // The old class is freed only after an earlier run, so the first call frees nothing.
    if (everreset) FreeClass();
    if (!file.empty()) {
        Print("Loading script \"" + file + "\"...");
        if (const auto run = ModelScriptHooks().runClassScript)
            run(this, file, prefix + "CreateClass");
    }
    everreset = 1;
    // Models that left the update lists for want of a script may have one now.
    instances.ForEach([](TEntity* e) {
        auto* m = static_cast<TModel*>(e);
        // Instances not in a world, or already freed, are skipped.
        if (!m->world || !m->valid) return;
        if (!m->modelupdatelink.Linked()) m->world->updatemodels.AddLast(m->modelupdatelink, m);
        if (!m->modelupdatephysicslink.Linked())
            m->world->updatephysicsmodels.AddLast(m->modelupdatephysicslink, m);
    });
}

void TModelRef::FreeClass() {
    if (const auto call = ModelScriptHooks().callClass) call(this, "Free", {});
}

void TModelRef::Free() {
    // Keeps this object alive until the method returns, even if freeing meshes or leaving the
    // cache drops its other references.
    Ref<TModelRef> keep(this);
    for (Ref<TEntity>& mesh : LODEntity)
        if (Ref<TEntity> e = std::move(mesh); e && e->valid) e->Free();
    FreeClass();
    LOD_count = 0;
    TReferenceCache<TModelRef>::Remove(path, this);
}

bool TModelRef::AddLODEntity(TEntity* entity) {
    if (!entity || LOD_count >= kModelLODs) return false;
    LODEntity[LOD_count++] = entity;
    return true;
}

void TModelRef::BuildShape() {
    // The least detailed level gives the collision shape; with no levels the shape is left
    // unchanged.
    if (LOD_count > 0) shape = CreateMeshTreeShape(LODEntity[LOD_count - 1].get());
}

void TModelRef::InstanceTo(TModel* model, const TMat4* matrix) {
    for (int i = 0; i < LOD_count; ++i) {
        TEntity* copy = LODEntity[i] ? LODEntity[i]->Copy(1) : nullptr;
        model->LODEntity[i] = copy;
        if (!copy) continue;
        SetEntityModel(copy, model);
        // Every level but the last is hidden and not parented; the last, least detailed one is
        // attached, shown and made current.
        if (i < LOD_count - 1) {
            copy->Hide();
        } else {
            copy->SetParent(model, 0);
            copy->Show();
            model->currentLODEntity = copy;
        }
    }
    ++instancecount;
    model->reference = this;
    model->CreateNewtonBody(shape);
    if (matrix) {
        // The flags are saved and restored around SetMatrix, so bits changed while placing the new
        // instance do not persist.
        const int flags = scriptflags;
        model->SetMatrix(*matrix);
        scriptflags = flags;
    }
    if (const auto call = ModelScriptHooks().callClass) {
        const TScriptArg args[] = {TScriptArg::Object(model)};
        call(this, "CreateObject", std::span<const TScriptArg>(args));
    }
    // Keys are applied after CreateObject, so the class script has seen the object before any key
    // arrives.
    for (const auto& [key, value] : keys)
        model->SetKey(key, value);
}

TModel* TModelRef::Instance(TEntity* parent, const TMat4* matrix) {
    auto* model = new TModel();
    instances.AddLast(model->instancelink, model);
    InstanceTo(model, matrix);
    // An invalid parent is ignored and the model stays without one.
    if (parent && parent->valid) model->SetParent(parent, 0);
    JoinDefaultGroup(model);
    return model;
}

} // namespace vantor
