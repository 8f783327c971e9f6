#pragma once
// Private: the Bullet side of a body, and the bridge through which the
// library's callbacks reach the engine's step state.

#include "physics/bullet_convert.h"
#include "physics/physics_body.h"

#include <btBulletDynamicsCommon.h>

#include <memory>

namespace vantor {

// The library reports each body it moved here, once per step.
class TBodyMotionState final : public btMotionState {
  public:
    explicit TBodyMotionState(TPhysicsBody& body) : body_(body) {}
    void getWorldTransform(btTransform& t) const override { t = placed; }
    void setWorldTransform(const btTransform& t) override;

    btTransform placed = btTransform::getIdentity();

  private:
    TPhysicsBody& body_;
};

struct TPhysicsBody::Impl {
    Impl(TPhysicsBody& owner, btCollisionShape* shape);

    TBodyMotionState motion;
    btRigidBody rigid;
    // From the body's own frame to the library's (centre of mass) frame.
    btTransform tocom = btTransform::getIdentity();
    // The body's own hold of a scaled or moved shape; empty when it uses
    // the shared shape as it is.
    Ref<TPhysicsShape> scaledcopy;
    std::unique_ptr<btCollisionShape> holder;
    // What mass and inertia are computed from.
    btCollisionShape* solid = nullptr;
};

struct TBulletBridge {
    static TPhysicsBody* BodyOf(const btCollisionObject* object) {
        return object ? static_cast<TPhysicsBody*>(object->getUserPointer()) : nullptr;
    }
    // The transform callback: shifts the matrices once per step and lists
    // the body once until the list is cleared.
    static void OnStepTransform(TPhysicsBody& body, const btTransform& t);
    // The force callback, before each step.
    static void ApplyGathered(TPhysicsBody& body, const TVec3& gravity);
    // The world is going away: the body leaves it.
    static void Detach(TPhysicsBody& body);
    static void Unlist(TPhysicsBody& body) { body.listed_ = false; }
};

} // namespace vantor
