#pragma once
// Private: the Bullet side of a joint.

#include "math/mat4.h"
#include "physics/joint_constraint.h"

#include <btBulletDynamicsCommon.h>

#include <memory>

namespace vantor {

class TPhysicsBody;
class TPhysicsWorld;

struct TJointConstraint {
    std::unique_ptr<btTypedConstraint> constraint;
    // Set while the constraint is in this world.
    TPhysicsWorld* world = nullptr;
};

// The library body behind a body.
btRigidBody& RigidOf(TPhysicsBody& body);
// A frame given in the body's own space, in the library's centre-of-mass
// space of that body.
btTransform ComFrame(const TPhysicsBody& body, const TMat4& frame);
TJointConstraintPtr WrapConstraint(std::unique_ptr<btTypedConstraint> c);
// Adds to the world; the two bodies collide with each other only when asked.
void AddConstraint(TJointConstraint& c, TPhysicsWorld& world, bool collide);

} // namespace vantor
