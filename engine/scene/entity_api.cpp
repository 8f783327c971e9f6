/*
 * Thin C-style front door to TEntity. Every function first passes the entity through Live, which
 * turns a null pointer or an entity whose valid flag is cleared into null. It then either forwards
 * to one TEntity method or returns a fixed default such as a zero vector, identity matrix, white
 * color, unit scale or null. No state is kept here, so callers may call any function on a freed
 * entity handle. The TForm family maps entities to their matrices through Space, where a null or
 * freed entity means world space; separate nullptr_t overloads handle calls made with two null
 * literals.
 */
#include "scene/entity_api.h"

#include "scene/camera.h"

namespace vantor {

namespace {

// The gate used by every function below: yields e only when it is non-null and its valid flag is
// set, so a freed entity is handled exactly like null.
TEntity* Live(TEntity* e) {
    return e && e->valid ? e : nullptr;
}

// A null matrix pointer stands for world space in the matrix-level TForm calls; the nullptr_t
// overloads pass it for both ends.
constexpr const TMat4* kWorld = nullptr;

// Gives the matrix-level TForm calls the entity's world matrix, or null (world space) for a null
// or freed entity.
const TMat4* Space(TEntity* e) {
    return Live(e) ? &e->mat : nullptr;
}

} // namespace

void PositionEntity(TEntity* e, const TVec3& p, int global) {
    if (Live(e)) e->SetPosition(p, global);
}

TVec3 EntityPosition(TEntity* e, int global) {
    return Live(e) ? e->GetPosition(global) : TVec3{};
}

void RotateEntity(TEntity* e, const TVec3& r, int global) {
    if (Live(e)) e->SetRotation(r, global);
}

TVec3 EntityRotation(TEntity* e, int global) {
    return Live(e) ? e->GetRotation(global) : TVec3{};
}

void ScaleEntity(TEntity* e, const TVec3& s) {
    if (Live(e)) e->SetScale(s);
}

TVec3 EntityScale(TEntity* e) {
    // A null or freed entity reports unit scale, not zero.
    return Live(e) ? e->scale : TVec3{1, 1, 1};
}

TQuat EntityQuat(TEntity* e) {
    return Live(e) ? e->quaternion : TQuat{};
}

void MoveEntity(TEntity* e, const TVec3& v, int flag) {
    if (Live(e)) e->Move(v, flag);
}

void TranslateEntity(TEntity* e, const TVec3& v, int global) {
    if (Live(e)) e->Translate(v, global);
}

void TurnEntity(TEntity* e, const TVec3& v, int global) {
    if (Live(e)) e->Turn(v, global);
}

void AlignToVector(TEntity* e, const TVec3& v, int axis, float rate, float roll) {
    if (Live(e)) e->AlignToVector(v, axis, rate, roll);
}

void PointEntity(TEntity* e, TEntity* target, int axis, float rate, float roll) {
    // Both ends must be live, so a freed target's stale position is never read.
    if (Live(e) && Live(target)) e->Point(target, axis, rate, roll);
}

void SetEntityMatrix(TEntity* e, const TMat4& m) {
    if (Live(e)) e->SetMatrix(m);
}

TMat4 GetEntityMatrix(TEntity* e) {
    return Live(e) ? e->mat : TMat4::Identity();
}

void EntityParent(TEntity* e, TEntity* parent, int global) {
    // A null parent is accepted and detaches the entity; a non-null parent must be live. Cycle
    // checks happen inside SetParent.
    if (Live(e) && (!parent || Live(parent))) e->SetParent(parent, global);
}

TEntity* GetParent(TEntity* e) {
    return Live(e) ? e->parent : nullptr;
}

float EntityDistance(TEntity* a, TEntity* b) {
    if (!Live(a) || !Live(b)) return 0;
    // Measured between world positions (global 1), so parenting does not change the result; a null
    // or freed end gives 0.
    return a->GetPosition(1).DistanceTo(b->GetPosition(1));
}

void SetEntityKey(TEntity* e, const std::string& key, const std::string& value) {
    if (Live(e)) e->SetKey(key, value);
}

std::string GetEntityKey(TEntity* e, const std::string& key, const std::string& defaultValue) {
    return Live(e) ? e->GetKey(key, defaultValue) : defaultValue;
}

void CopyEntityKeys(TEntity* src, TEntity* dst) {
    if (!Live(src) || !Live(dst)) return;
    // Read before the wholesale copy of the key map and written back after it, so dst keeps its
    // own class instead of src's.
    const std::string cls = dst->GetKey("class");
    dst->keys = src->keys;
    dst->SetKey("class", cls);
}

void SendEntityMessage(TEntity* e, const std::string& message, void* extra, int delay) {
    if (Live(e)) e->SendMessage(message, extra, delay);
}

void EntityType(TEntity* e, int type, int recursive) {
    if (Live(e)) e->SetCollisionType(type, recursive);
}

int GetEntityType(TEntity* e) {
    // collisiontype is held as a float and converted back to int here.
    return Live(e) ? static_cast<int>(e->collisiontype) : 0;
}

void EntityColor(TEntity* e, const TVec4& color) {
    // Applied to this entity only; SetColor's recursive argument is fixed at 0.
    if (Live(e)) e->SetColor(color, 0);
}

TVec4 GetEntityColor(TEntity* e) {
    return Live(e) ? e->color : TVec4{1, 1, 1, 1};
}

void EntityOrder(TEntity* e, int order, int recursive) {
    if (Live(e)) e->SetOrder(order, recursive);
}

void EntityViewRange(TEntity* e, int range, int recursive) {
    if (Live(e)) e->SetViewDistance(range, recursive);
}

void EntityShadowRange(TEntity* e, float range, int recursive) {
    if (Live(e)) e->SetShadowRange(range, recursive);
}

void EntityShadowMode(TEntity* e, int mode, int recursive) {
    if (Live(e)) e->SetShadowMode(mode, recursive);
}

void EntityOcclusionMode(TEntity* e, int mode, int recursive) {
    if (Live(e)) e->SetOcclusionMode(mode, recursive);
}

void HideEntity(TEntity* e) {
    if (Live(e)) e->Hide();
}

void ShowEntity(TEntity* e) {
    if (Live(e)) e->Show();
}

int EntityHidden(TEntity* e) {
    return Live(e) ? e->Hidden() : 0;
}

TEntity* FindChild(TEntity* e, const std::string& name) {
    return Live(e) ? e->FindChild(name) : nullptr;
}

int CountChildren(TEntity* e) {
    return Live(e) ? e->CountChildren() : 0;
}

TEntity* GetChild(TEntity* e, int index) {
    return Live(e) ? e->GetChild(index) : nullptr;
}

int EntityExists(TEntity* e) {
    // Skips Live: null gives 0, otherwise the entity's own valid flag is returned.
    return e ? e->valid : 0;
}

void SetEntityUserData(TEntity* e, TObject* data) {
    if (Live(e)) e->userdata = data;
}

TObject* GetEntityUserData(TEntity* e) {
    // Returns the raw pointer held in userdata.
    return Live(e) ? e->userdata.get() : nullptr;
}

int GetEntityClass(TEntity* e) {
    return Live(e) ? e->GetClass() : 0;
}

int GetClass(TEntity* e) {
    // Same result as GetEntityClass under a second name.
    return GetEntityClass(e);
}

TAABB GetEntityAABB(TEntity* e) {
    return Live(e) ? e->aabb : TAABB{};
}

void SetEntityGroup(TEntity* e, TGroup* group) {
    // Only the entity itself changes group; the recursive argument is fixed at 0, so children keep
    // theirs.
    if (Live(e)) e->SetGroup(group, 0);
}

TGroup* GetEntityGroup(TEntity* e) {
    return Live(e) ? e->group.get() : nullptr;
}

void SetEntityTarget(TEntity* e, TEntity* target, int index) {
    // A freed target is passed on as null, which makes SetTarget only clear the slot.
    if (Live(e)) e->SetTarget(Live(target), index);
}

TEntity* GetEntityTarget(TEntity* e, int index) {
    return Live(e) ? e->GetTarget(index) : nullptr;
}

void SetEntityWorld(TEntity* e, TWorld* world) {
    if (Live(e)) e->SetWorld(world);
}

TEntity* CopyEntity(TEntity* e, int recursive) {
    return Live(e) ? e->Copy(recursive) : nullptr;
}

void FreeEntity(TEntity* e) {
    if (Live(e)) e->Free();
}

int EntityCulled(TEntity* e, TCamera* camera) {
    // A null camera, like a null or freed entity, counts as not culled (0).
    return Live(e) && camera ? e->Culled(camera) : 0;
}

void AttachEntityCallback(TEntity* e, TEntityCallback fn, int kind) {
    if (Live(e)) e->SetCallback(fn, kind);
}

void AttachEntityCallback(TEntity* e, TEntityFn fn, int kind) {
    // Widened to the carrier type and routed to the first overload, which reads it back as
    // TEntityFn for the plain kinds.
    AttachEntityCallback(e, reinterpret_cast<TEntityCallback>(fn), kind);
}

void AttachEntityCallback(TEntity* e, TEntityMessageFn fn, int kind) {
    if (Live(e)) e->SetCallback(fn, kind);
}

void AttachEntityCallback(TEntity* e, TEntityCollisionFn fn, int kind) {
    if (Live(e)) e->SetCallback(fn, kind);
}

TVec3 TFormPoint(const TVec3& p, TEntity* src, TEntity* dst) {
    // Each end is resolved on its own, so one live entity and one freed entity maps between that
    // entity's space and world space.
    return TFormPoint(p, Space(src), Space(dst));
}

TVec3 TFormVector(const TVec3& v, TEntity* src, TEntity* dst) {
    return TFormVector(v, Space(src), Space(dst));
}

TVec3 TFormNormal(const TVec3& n, TEntity* src, TEntity* dst) {
    return TFormNormal(n, Space(src), Space(dst));
}

TQuat TFormQuat(const TQuat& q, TEntity* src, TEntity* dst) {
    return TFormQuat(q, Space(src), Space(dst));
}

TPlane TFormPlane(const TPlane& plane, TEntity* src, TEntity* dst) {
    return TFormPlane(plane, Space(src), Space(dst));
}

TVec3 TFormPoint(const TVec3& p, std::nullptr_t, std::nullptr_t) {
    // Both ends are world space, so the matrix-level call gets two null matrices.
    return TFormPoint(p, kWorld, kWorld);
}

TVec3 TFormVector(const TVec3& v, std::nullptr_t, std::nullptr_t) {
    return TFormVector(v, kWorld, kWorld);
}

TVec3 TFormNormal(const TVec3& n, std::nullptr_t, std::nullptr_t) {
    return TFormNormal(n, kWorld, kWorld);
}

TQuat TFormQuat(const TQuat& q, std::nullptr_t, std::nullptr_t) {
    return TFormQuat(q, kWorld, kWorld);
}

TPlane TFormPlane(const TPlane& plane, std::nullptr_t, std::nullptr_t) {
    return TFormPlane(plane, kWorld, kWorld);
}

} // namespace vantor
