/*
 * Manages a joint's life. Attach stores the bodies, links the joint into both bodies' joint lists
 * and builds the library constraint. RebuildConstraint drops and remakes that constraint whenever
 * the bodies or the collision mode change, and Free undoes all of it. From Attach until Free the
 * joint holds a reference to itself.
 */
#include "physics/joint.h"

#include "physics/body.h"
#include "physics/bullet_joint.h"
#include "physics/physics_body.h"
#include "scene/world.h"
#include "scene/world_api.h"

#include <algorithm>
#include <utility>

namespace vantor {

namespace {

// The body's own frame as the library holds it (no scale).
TMat4 BodyFrame(const TBody& body) {
    // Without a library body, the entity matrix is normalized so that scale does not enter the
    // joint frames.
    return body.PhysicsBody() ? body.PhysicsBody()->Matrix() : body.mat.Normalize();
}

} // namespace

TJoint::TJoint() : world(CurrentWorld()) {}

TJoint::~TJoint() = default;

void TJoint::Free() {
    // Clearing self_ may drop the last reference, so this local one keeps the joint alive until
    // Free returns.
    Ref<TJoint> keep(this);
    ReleaseConstraint();
    for (TLink<TJoint>& l : link)
        l.Unlink();
    parent = child = nullptr;
    world = nullptr;
    userdata = nullptr;
    UpdateMatrixCallback = nullptr;
    self_ = nullptr;
}

void TJoint::SetStiffness(float s) {
    // Out-of-range values are clamped, not rejected: 1.5 becomes 1 and -0.2 becomes 0.
    stiffness = std::clamp(s, 0.f, 1.f);
}

void TJoint::SetCollisionMode(int mode) {
    collisionmode_ = mode;
    // The collision flag is only given to the library when a constraint is added, so a built
    // constraint has to be rebuilt to take the new mode.
    if (constraint_) RebuildConstraint();
}

void TJoint::ConnectLinks() {
    if (parent) parent->joints.AddFirst(link[0], this);
    if (child) child->joints.AddFirst(link[1], this);
}

void TJoint::ReleaseConstraint() {
    constraint_.reset();
}

void TJoint::RebuildConstraint() {
    ReleaseConstraint();
    if (!parent || !child) return;
    TPhysicsBody* p = parent->PhysicsBody();
    TPhysicsBody* c = child->PhysicsBody();
    // Bodies without library bodies, or in different physics worlds, leave the joint without a
    // constraint and no error.
    if (!p || !c || !p->World() || p->World() != c->World()) return;
    constraint_ = MakeConstraint();
    if (!constraint_) return;
    AddConstraint(*constraint_, *p->World(), collisionmode_ != 0);
    // Wakes both bodies so that the new constraint acts even if they were asleep.
    RigidOf(*p).activate();
    RigidOf(*c).activate();
}

void TJoint::SetFrames(const TMat4& frame) {
    // If frame equals the parent's own frame, parentframe_ becomes the identity.
    parentframe_ = BodyFrame(*parent).Inverse().Times(frame);
    childframe_ = BodyFrame(*child).Inverse().Times(frame);
}

void TJoint::AttachAt(TBody* p, TBody* c, const TMat4& frame) {
    // The bodies must be set before SetFrames, which reads them.
    parent = p, child = c; // the frames are kept in their spaces
    SetFrames(frame);
    Attach(p, c);
}

void TJoint::Attach(TBody* p, TBody* c) {
    parent = p;
    child = c;
    self_ = this;
    ConnectLinks();
    RebuildConstraint();
}

bool JoinableBodies(const TBody* parent, const TBody* child) {
    return parent && child && parent != child && parent->valid && child->valid;
}

} // namespace vantor
