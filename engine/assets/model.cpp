/*
 * Implements models: bodies that pass their settings on to level-of-detail entities and call
 * script handlers through ModelScriptHooks. Script calls go through CallHook, which is gated by
 * bits in the shared reference's scriptflags and clears a bit once the script reports that handler
 * missing. UpdateLOD picks a level from the squared distance to the viewer and makes that entity
 * the model's visible child. Models join the world's model and update lists when constructed and
 * leave them in Free, where the last instance also frees the reference.
 */
#include "assets/model.h"

#include "assets/model_hooks.h"
#include "physics/physics_shape.h"
#include "platform/filesystem.h"
#include "scene/camera.h"
#include "scene/world.h"
#include "scene/world_api.h"

#include <algorithm>

namespace vantor {

namespace {

// Lights choose levels from the point their shadows are seen from.
TVec3 Viewpoint(const TEntity& viewer) {
    const int kind = viewer.GetClass();
    // Lights measure from their LOD position, so a model's level matches the one its shadow is
    // drawn from.
    if (kind == CLASS_SPOTLIGHT || kind == CLASS_POINTLIGHT || kind == CLASS_DIRECTIONALLIGHT)
        return static_cast<const TCamera&>(viewer).LODPosition;
    return viewer.mat.Translation();
}

} // namespace

int ChooseModelLOD(float distanceSquared, const std::array<float, kModelLODs>& distances, int count,
                   int bias) {
    if (count <= 0) return 0;
    int level = count - 1;
    for (int i = 0; i < kModelLODs; ++i)
        if (distanceSquared < distances[i] * distances[i] || i == count - 1) {
            level = i;
            break;
        }
    // The bias moves the level up or down and is then kept in range: level 1 with bias +2 and
    // count 3 becomes 2.
    return std::clamp(level + bias, 0, count - 1);
}

TModel::TModel() {
    SetKey("class", "Model");
    // World-list registration happens only when the body has a world.
    if (world) {
        world->models.AddLast(modellink, this);
        world->updatemodels.AddLast(modelupdatelink, this);
        world->updatephysicsmodels.AddLast(modelupdatephysicslink, this);
    }
}

TModel::~TModel() = default;

TEntity* TModel::Copy(int) {
    if (!reference) return nullptr;
    // Without a reference there is nothing to copy from; otherwise the reference makes the
    // instance at this model's matrix, and the body state is copied onto it.
    TModel* copy = reference->Instance(nullptr, &mat);
    TBody::CopyTo(copy, 0);
    return copy;
}

void TModel::Free() {
    // The freeing_ flag stops re-entry from the script's Free or from LOD entities, and keep holds
    // this model alive until the method returns.
    if (!valid || freeing_) return;
    freeing_ = true;
    Ref<TModel> keep(this);
    // The script's Free runs first, while the model is still whole.
    if (const auto call = ModelScriptHooks().callObject) call(this, "Free", {}, nullptr);
    for (Ref<TEntity>& copy : LODEntity)
        if (Ref<TEntity> e = std::move(copy); e && e->valid) e->Free();
    currentLODEntity = nullptr;
    modellink.Unlink();
    modelupdatelink.Unlink();
    modelupdatephysicslink.Unlink();
    instancelink.Unlink();
    if (Ref<TModelRef> ref = std::move(reference))
        if (--ref->instancecount <= 0) ref->Free();
    TBody::Free();
}

int TModel::CallHook(int bit, const char* function, std::span<const TScriptArg> args,
                     TScriptResult* result) const {
    if (!reference || !(reference->scriptflags & bit)) return SCRIPT_MISSING;
    const auto call = ModelScriptHooks().callObject;
    const int r = call ? call(const_cast<TModel*>(this), function, args, result) : SCRIPT_MISSING;
    // scriptflags lives on the shared reference, so a missing handler is not called again by any
    // instance of that model.
    if (r == SCRIPT_MISSING) reference->scriptflags &= ~bit;
    return r;
}

std::string TModel::GetKey(const std::string& key, const std::string& defaultValue) const {
    std::string value = TEntity::GetKey(key, defaultValue);
    const TScriptArg args[] = {TScriptArg::Text(key), TScriptArg::Text(value)};
    TScriptResult result;
    // The script may replace the value, but only with a text result.
    if (CallHook(SCRIPT_GETKEY, "GetKey", args, &result) == SCRIPT_CALLED && result.isText)
        value = result.text;
    return value;
}

void TModel::SetKey(const std::string& key, const std::string& value) {
    const std::string k = LowerAscii(key);
    if (reference && (reference->scriptflags & SCRIPT_SETKEY)) {
        // Setting a key to its current value skips the script.
        if (TEntity::GetKey(k) == value) return;
        const TScriptArg args[] = {TScriptArg::Text(k), TScriptArg::Text(value)};
        TScriptResult result;
        const int r = CallHook(SCRIPT_SETKEY, "SetKey", args, &result);
        // The script can refuse the change by failing or by returning a false result; without the
        // SETKEY bit the key is stored directly.
        if (r == SCRIPT_FAILED || (r == SCRIPT_CALLED && !result.truthy)) return;
    }
    TEntity::SetKey(k, value);
}

void TModel::SetOrder(int value, int recursive) {
    TEntity::SetOrder(value, recursive);
    // The same pattern is used by each setter below: the base applies the setting first, then
    // ForEachLOD passes it to the LOD entities, which UpdateLOD detaches whenever they are not the
    // current level.
    ForEachLOD(recursive, [&](TEntity* e) { e->SetOrder(value, 1); });
}

void TModel::SetColor(const TVec4& c, int recursive) {
    TEntity::SetColor(c, recursive);
    ForEachLOD(recursive, [&](TEntity* e) { e->SetColor(c, 1); });
}

void TModel::SetCollisionType(int type, int recursive) {
    TBody::SetCollisionType(type, recursive);
    ForEachLOD(recursive, [&](TEntity* e) { e->SetCollisionType(type, 1); });
}

void TModel::SetViewDistance(int range, int recursive) {
    TEntity::SetViewDistance(range, recursive);
    ForEachLOD(recursive, [&](TEntity* e) { e->SetViewDistance(range, 1); });
}

void TModel::SetShadowRange(float range, int recursive) {
    TEntity::SetShadowRange(range, recursive);
    ForEachLOD(recursive, [&](TEntity* e) { e->SetShadowRange(range, 1); });
}

void TModel::SetShadowMode(int mode, int recursive) {
    TEntity::SetShadowMode(mode, recursive);
    ForEachLOD(recursive, [&](TEntity* e) { e->SetShadowMode(mode, 1); });
}

void TModel::SetOcclusionMode(int mode, int recursive) {
    TEntity::SetOcclusionMode(mode, recursive);
    ForEachLOD(recursive, [&](TEntity* e) { e->SetOcclusionMode(mode, 1); });
}

void TModel::Fix() {
    TBody::Fix();
    CallHook(SCRIPT_RESET, "Reset", {});
}

void TModel::DoUpdateMatrixStuff() {
    TBody::DoUpdateMatrixStuff();
    CallHook(SCRIPT_UPDATEMATRIX, "UpdateMatrix", {});
}

void TModel::SetTarget(TEntity* t, int index) {
    TBody::SetTarget(t, index);
    const TScriptArg args[] = {TScriptArg::Object(t), TScriptArg::Number(index)};
    CallHook(SCRIPT_SETTARGET, "SetTarget", args);
}

void TModel::SendMessage(const std::string& message, void* extra, int delay) {
    const TScriptArg args[] = {TScriptArg::Text(message), TScriptArg::Number(delay)};
    CallHook(SCRIPT_RECEIVEMESSAGE, "ReceiveMessage", args);
    // The script sees the message and delay before the body handles it; extra is not passed to the
    // script.
    TBody::SendMessage(message, extra, delay);
}

void TModel::UpdateLOD(const TEntity* viewer) {
    if (!reference || reference->LOD_count <= 0 || !viewer) return;
    const TVec3 d = Viewpoint(*viewer).Minus(mat.Translation());
    // GetModelDetail is the bias, and count is capped at kModelLODs so ChooseModelLOD never goes
    // past the arrays.
    const int level = ChooseModelLOD(d.Dot(d), reference->LODDistance,
                                     std::min(reference->LOD_count, kModelLODs), GetModelDetail());
    TEntity* chosen = LODEntity[level].get();
    // Nothing changes if the chosen entity is missing or invalid, or is already current.
    if (!chosen || !chosen->valid || chosen == currentLODEntity) return;
    if (currentLODEntity && currentLODEntity->valid) {
        currentLODEntity->Hide();
        currentLODEntity->SetParent(nullptr, 0);
    }
    // The new level is hidden while it is re-parented, and its bounds are recomputed before it is
    // shown.
    chosen->Hide();
    chosen->SetParent(this, 0);
    chosen->UpdateAABB();
    chosen->Show();
    currentLODEntity = chosen;
}

void TModel::SetLODDistance(float distance, int index) {
    // The distances belong to the reference, so this changes them for every instance.
    if (reference && index >= 0 && index < kModelLODs) reference->LODDistance[index] = distance;
}

int TModel::UseCollisionScript() const {
    return reference && (reference->scriptflags & SCRIPT_COLLISION) ? 1 : 0;
}

void TModel::RunCollisionScript(TEntity* entity, const TVec3& position, const TVec3& normal,
                                const TVec3& force, float speed) {
    const TScriptArg args[] = {TScriptArg::Object(entity), TScriptArg::Vector(position),
                               TScriptArg::Vector(normal), TScriptArg::Vector(force),
                               TScriptArg::Number(speed)};
    CallHook(SCRIPT_COLLISION, "Collision", args);
}

void TModel::LockKeys() {
    CallHook(SCRIPT_LOCKKEYS, "LockKeys", {});
}

void TModel::UnlockKeys() {
    CallHook(SCRIPT_UNLOCKKEYS, "UnlockKeys", {});
}

int TModel::InvokeScript(const std::string& name) {
    const auto call = ModelScriptHooks().callObject;
    // Unlike CallHook, this ignores scriptflags and never clears them; it gives 1 only when the
    // script reports the call made.
    return call && call(this, name.c_str(), {}, nullptr) == SCRIPT_CALLED;
}

} // namespace vantor
