/*
 * Ties joints to the physics library. A constraint is wrapped in an owner whose deleter first
 * removes it from the world it was added to.
 */
#include "physics/bullet_body.h"
#include "physics/bullet_joint.h"
#include "physics/bullet_world.h"

namespace vantor {

void TJointConstraintDeleter::operator()(TJointConstraint* c) const {
    // A constraint that was never added has no world, so it is only deleted.
    if (c && c->world) c->world->Internal().world.removeConstraint(c->constraint.get());
    delete c;
}

btRigidBody& RigidOf(TPhysicsBody& body) {
    return body.Internal().rigid;
}

btTransform ComFrame(const TPhysicsBody& body, const TMat4& frame) {
    // Library rigid bodies are placed at their centre of mass, so the joint frame is shifted by
    // the inverse of the body's offset to it.
    return body.Internal().tocom.inverse() * ToBulletRigid(frame);
}

TJointConstraintPtr WrapConstraint(std::unique_ptr<btTypedConstraint> c) {
    TJointConstraintPtr wrapped(new TJointConstraint);
    wrapped->constraint = std::move(c);
    return wrapped;
}

void AddConstraint(TJointConstraint& c, TPhysicsWorld& world, bool collide) {
    c.world = &world;
    // The library's flag disables collisions between the linked bodies, hence the negation of
    // collide.
    world.Internal().world.addConstraint(c.constraint.get(), !collide);
}

} // namespace vantor
