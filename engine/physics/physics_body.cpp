#include "physics/physics_body.h"

#include "math/scalar.h"
#include "physics/bullet_body.h"
#include "physics/bullet_shape.h"
#include "physics/bullet_world.h"

#include <algorithm>
#include <numbers>

namespace vantor {

namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180;

btRigidBody::btRigidBodyConstructionInfo StaticInfo(btMotionState* motion,
                                                    btCollisionShape* shape) {
    return {0, motion, shape, btVector3(0, 0, 0)};
}

} // namespace

TPhysicsBody::Impl::Impl(TPhysicsBody& owner, btCollisionShape* shape)
    : motion(owner), rigid(StaticInfo(&motion, shape)) {
    rigid.setUserPointer(&owner);
}

void TBodyMotionState::setWorldTransform(const btTransform& t) {
    TBulletBridge::OnStepTransform(body_, t);
}

void TBulletBridge::OnStepTransform(TPhysicsBody& body, const btTransform& t) {
    if (!body.world_) return;
    TPhysicsWorld::Impl& world = body.world_->Internal();
    if (body.updateticks_ != world.steps) {
        body.prevmat_ = body.nextmat_;
        body.updateticks_ = world.steps;
    }
    body.nextmat_ = ToMat4(t);
    if (!body.listed_ && world.active.size() < TPhysicsWorld::kActiveCapacity) {
        body.listed_ = true;
        world.active.push_back(&body);
    }
}

void TBulletBridge::ApplyGathered(TPhysicsBody& body, const TVec3& gravity) {
    if (body.hidden_) return;
    btRigidBody& rigid = body.impl_->rigid;
    if (body.usegravity_) body.force_ = body.force_.Plus(gravity.Scale(rigid.getMass()));
    rigid.applyCentralForce(ToBullet(body.force_));
    rigid.applyTorque(ToBullet(body.torque_.Scale(kRadiansPerDegree)));
    body.force_ = body.torque_ = TVec3{};
}

void TBulletBridge::Detach(TPhysicsBody& body) {
    if (!body.world_) return;
    TPhysicsWorld::Impl& world = body.world_->Internal();
    world.world.removeRigidBody(&body.impl_->rigid);
    if (body.listed_) std::erase(world.active, &body);
    body.listed_ = false;
    body.world_ = nullptr;
}

TPhysicsBody::TPhysicsBody(TPhysicsWorld& world, Ref<TPhysicsShape> shape, void* userdata)
    : world_(&world), shape_(std::move(shape)), userdata_(userdata),
      impl_(std::make_unique<Impl>(*this, shape_->Internal().root)) {
    world.Internal().world.addRigidBody(&impl_->rigid);
}

TPhysicsBody::~TPhysicsBody() {
    TBulletBridge::Detach(*this);
}

void TPhysicsBody::SetMass(float mass) {
    if (!(mass > 0) || !shape_->Movable()) mass = 0;
    btRigidBody& rigid = impl_->rigid;
    // The world files bodies as static or dynamic when they join it.
    if (world_) world_->Internal().world.removeRigidBody(&rigid);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape_->Internal().root->calculateLocalInertia(mass, inertia);
    rigid.setMassProps(mass, inertia);
    rigid.updateInertiaTensor();
    if (mass == 0) {
        rigid.setLinearVelocity(btVector3(0, 0, 0));
        rigid.setAngularVelocity(btVector3(0, 0, 0));
    }
    if (world_) world_->Internal().world.addRigidBody(&rigid);
    rigid.activate();
}

float TPhysicsBody::Mass() const {
    return impl_->rigid.getMass();
}

void TPhysicsBody::SetMatrix(const TMat4& m) {
    btRigidBody& rigid = impl_->rigid;
    const btTransform t = ToBullet(m);
    rigid.setWorldTransform(t);
    rigid.setInterpolationWorldTransform(t);
    impl_->motion.placed = t;
    prevmat_ = nextmat_ = m;
    if (world_) world_->Internal().world.updateSingleAabb(&rigid);
    rigid.activate();
}

TMat4 TPhysicsBody::Matrix() const {
    return ToMat4(impl_->rigid.getWorldTransform());
}

void TPhysicsBody::AddForce(const TVec3& f) {
    SetForce(force_.Plus(f));
}

void TPhysicsBody::AddTorque(const TVec3& t) {
    SetTorque(torque_.Plus(t));
}

void TPhysicsBody::SetForce(const TVec3& f) {
    force_ = f;
    impl_->rigid.activate();
}

void TPhysicsBody::SetTorque(const TVec3& t) {
    torque_ = t;
    impl_->rigid.activate();
}

TVec3 TPhysicsBody::Velocity() const {
    return ToVec3(impl_->rigid.getLinearVelocity());
}

TVec3 TPhysicsBody::Omega() const {
    return ToVec3(impl_->rigid.getAngularVelocity());
}

void TPhysicsBody::SetVelocity(const TVec3& v) {
    impl_->rigid.setLinearVelocity(ToBullet(v));
    impl_->rigid.activate();
}

void TPhysicsBody::SetOmega(const TVec3& w) {
    impl_->rigid.setAngularVelocity(ToBullet(w));
    impl_->rigid.activate();
}

void TPhysicsBody::SetElasticity(float e) {
    impl_->rigid.setRestitution(e);
}

void TPhysicsBody::SetFriction(float f) {
    impl_->rigid.setFriction(f);
}

TAABB TPhysicsBody::GetAABB() const {
    btVector3 lo, hi;
    impl_->rigid.getAabb(lo, hi);
    return ToAABB(lo, hi);
}

bool TPhysicsBody::Active() const {
    return impl_->rigid.isActive();
}

} // namespace vantor
