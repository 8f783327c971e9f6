/*
 * Keeps an entity's local pose (position, Euler rotation, quaternion, scale) and its world matrix
 * mat in step. Setters change the locals, optionally converting from world space through the
 * parent's matrix. UpdateMatrix then rebuilds mat, pushes it down to children, and through
 * DoUpdateMatrixStuff syncs the physics body, bounds, group box and matrix callback. SetMatrix
 * works the other way, deriving the locals from a given world matrix. Each setter writes rotation
 * and quaternion together.
 */
#include "scene/entity.h"

#include "scene/group.h"
#include "scene/world.h"

#include <algorithm>
#include <utility>

namespace vantor {

namespace {

// Moves row a into b's place and b into a's, negating the remaining row c.
void ExchangeAxes(TMat4& m, int a, int b, int c) {
    // Rows are 4 floats apart, and only the first three components of each basis row change. For
    // example, (0, 2, 1) swaps the i and k rows and negates j; one swap plus one negation keeps
    // the basis's handedness.
    float* rows = m.Pointer();
    for (int n = 0; n < 3; ++n) {
        std::swap(rows[4 * a + n], rows[4 * b + n]);
        rows[4 * c + n] = -rows[4 * c + n];
    }
}

// Axis 1 (i) or 2 (j) takes the part of the k axis and back.
void ExchangeWithK(TMat4& m, int axis) {
    if (axis == 1) ExchangeAxes(m, 0, 2, 1);
    if (axis == 2) ExchangeAxes(m, 1, 2, 0);
}

} // namespace

void TEntity::LocalsFromMatrix(const TMat4& m, const TEntity* space) {
    // With a space, m is first expressed relative to that entity's world matrix; with null, m is
    // taken as-is.
    const TMat4 local = space ? space->mat.Inverse().Times(m) : m;
    position = local.Translation();
    quaternion = local.Rotation();
    rotation = quaternion.ToEuler();
    scale = local.Scale();
}

void TEntity::SetPosition(const TVec3& p, int global) {
    // With global, p is a world position mapped into the parent's space; without a parent, world
    // and local coincide.
    position = global && parent ? TFormPoint(p, nullptr, ParentMatrix()) : p;
    UpdateMatrix(1);
}

void TEntity::SetRotation(const TVec3& r, int global) {
    if (global && parent) {
        quaternion = TFormQuat(TVec3(r).ToQuat(), nullptr, ParentMatrix());
        rotation = quaternion.ToEuler();
    } else {
        rotation = r;
        quaternion = rotation.ToQuat();
    }
    UpdateMatrix(1);
}

void TEntity::SetQuat(const TQuat& q, int global) {
    quaternion = global && parent ? TFormQuat(q, nullptr, ParentMatrix()) : q;
    rotation = quaternion.ToEuler();
    UpdateMatrix(1);
}

void TEntity::SetScale(const TVec3& s) {
    scale = s;
    UpdateMatrix(1);
}

void TEntity::Move(const TVec3& v, int flag) {
    if (flag) {
        // Exactly |v| world units along the entity's axes, whatever its scale.
        const TVec3 d = TFormNormal(v.Normalize(), &mat, nullptr).Scale(v.Length());
        // The world-space target point is mapped back into parent space to become the local
        // position.
        position = TFormPoint(mat.Translation().Plus(d), nullptr, ParentMatrix());
    } else {
        // Otherwise v is along the entity's own scaled axes, mapped into parent space as a
        // direction and added.
        position = position.Plus(TFormVector(v, &mat, ParentMatrix()));
    }
    UpdateMatrix(1);
}

void TEntity::Translate(const TVec3& v, int global) {
    // With global, v is added to the world position and converted back; otherwise v is added
    // directly to the local position in parent units.
    position =
        global ? TFormPoint(mat.Translation().Plus(v), nullptr, ParentMatrix()) : position.Plus(v);
    UpdateMatrix(1);
}

void TEntity::Turn(const TVec3& v, int global) {
    const TQuat q = TVec3(v).ToQuat();
    // Both branches give a world rotation, which is then converted into parent space.
    const TQuat turned = global ? TMat4::FromRotation(q).Times(mat.Normalize()).Rotation()
                                : q.Times(mat.Rotation().Normalize());
    quaternion = TFormQuat(turned.Normalize(), nullptr, ParentMatrix());
    rotation = quaternion.ToEuler();
    UpdateMatrix(1);
}

void TEntity::AlignToVector(const TVec3& v, int axis, float rate, float roll) {
    // Rates above 1 are clamped; rate 1 snaps straight to the target.
    rate = std::min(rate, 1.0f);
    // Derived from v alone, with roll taken as given; for example, v = (0, 0, 1) gives pitch
    // ATan2(0, 1) = 0 and yaw ATan2(0, 1) = 0.
    const float pitch = ATan2(-v.y, std::sqrt(v.x * v.x + v.z * v.z));
    const float yaw = ATan2(-v.x, v.z);
    mat = mat.Normalize();
    if (rate != 1) {
        // For axis 1 or 2, the rows are exchanged first so the current orientation is read with
        // that axis in the k position.
        ExchangeWithK(mat, axis);
        const TQuat current = mat.Rotation();
        const TQuat target = TVec3{pitch, yaw, roll}.ToQuat();
        // global 1: the angles are a world rotation.
        SetRotation(current.Slerp(target, rate).ToEuler(), 1);
    } else {
        SetRotation({pitch, yaw, roll}, 1);
    }
    // Any axis other than 1 or 2 is finished here. For 1 or 2, the exchange is undone on the new
    // matrix and the locals are derived again from it.
    if (axis != 1 && axis != 2) return;
    ExchangeWithK(mat, axis);
    quaternion = TFormQuat(mat.Rotation(), nullptr, ParentMatrix());
    rotation = quaternion.ToEuler();
    DoUpdateMatrixStuff();
    UpdateChildren();
}

void TEntity::Point(TEntity* target, int axis, float rate, float roll) {
    if (!target) return;
    AlignToVector(target->GetPosition(1).Minus(GetPosition(1)), axis, rate, roll);
}

void TEntity::SetMatrix(const TMat4& m) {
    mat = m;
    UpdateLocalOrientation();
    DoUpdateMatrixStuff();
    UpdateChildren();
    if (world && world->usescenegraph && useSceneGraph && !Hidden()) RefreshNode(0);
    UpdateOctreeNode();
}

void TEntity::UpdateLocalOrientation() {
    LocalsFromMatrix(mat, parent);
}

void TEntity::CopyOrientation(const TEntity* e) {
    position = e->position;
    rotation = e->rotation;
    quaternion = e->quaternion;
    scale = e->scale;
    mat = e->mat;
}

TVec3 TEntity::GetPosition(int global) const {
    return global ? mat.Translation() : position;
}

TVec3 TEntity::GetRotation(int global) const {
    return global ? mat.Rotation().ToEuler() : rotation;
}

TVec3 TEntity::GetScale(int global) const {
    return global ? mat.Scale() : scale;
}

TQuat TEntity::GetQuaternion(int global) const {
    return global ? mat.Rotation() : quaternion;
}

void TEntity::UpdateMatrix(int recursive) {
    if (parent) {
        const TMat4 local = TMat4::FromTransRotScale(position, quaternion, scale);
        // A child's world matrix is its parent's world matrix times its local one.
        AffineMultiply(parent->mat, local, &mat);
    } else {
        mat.MakeTransRotScale(position, quaternion, scale);
    }
    // Children are updated before this entity's bounds and callbacks run.
    if (recursive) UpdateChildren();
    DoUpdateMatrixStuff();
}

void TEntity::UpdateChildren() {
    kids.ForEach([](TEntity* kid) { kid->UpdateMatrix(1); });
}

void TEntity::DoUpdateMatrixStuff() {
    // The body is not written while the world's physicswriting flag is set.
    if (!world || !world->physicswriting) SetNewtonBodyMatrix();
    // Edge state is read before UpdateAABB changes the box, so moving off a group's edge still
    // marks that group for rebuilding.
    const bool wasOnEdge = OnGroupEdge();
    UpdateAABB();
    NoteGroupBox(wasOnEdge);
    if (UpdateMatrixCallback) UpdateMatrixCallback(this);
}

} // namespace vantor
