/*
 * Keeps one Bullet rigid body per TPhysicsBody and converts between the body's own frame and
 * Bullet's centre-of-mass frame through impl_->tocom: matrices going in are multiplied by tocom
 * and matrices coming out by its inverse. During a step, Bullet reports each pose through the
 * motion state to TBulletBridge::OnStepTransform. That call moves nextmat_ into prevmat_ once per
 * world step and lists the body as active. Before a step, ApplyGathered hands the gathered force
 * and torque to Bullet and clears them. Changes to mass or shape take the rigid body out of its
 * world and add it back, because the world sorts bodies as static or dynamic only when they join.
 */
#include "physics/physics_body.h"

#include "math/scalar.h"
#include "physics/bullet_body.h"
#include "physics/bullet_shape.h"
#include "physics/bullet_world.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vantor {

namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180;

btRigidBody::btRigidBodyConstructionInfo StaticInfo(btMotionState* motion,
                                                    btCollisionShape* shape) {
    // Mass 0 with zero inertia makes the body static, so every body starts static.
    return {0, motion, shape, btVector3(0, 0, 0)};
}

} // namespace

TPhysicsBody::Impl::Impl(TPhysicsBody& owner, btCollisionShape* shape)
    : motion(owner), rigid(StaticInfo(&motion, shape)), solid(shape) {
    // The user pointer leads from the Bullet body back to its owning TPhysicsBody.
    rigid.setUserPointer(&owner);
}

void TBodyMotionState::setWorldTransform(const btTransform& t) {
    TBulletBridge::OnStepTransform(body_, t);
}

void TBulletBridge::OnStepTransform(TPhysicsBody& body, const btTransform& t) {
    if (!body.world_) return;
    TPhysicsWorld::Impl& world = body.world_->Internal();
    // Only the first report in a world step shifts the matrices. If the body is reported twice in
    // step 7, the second report leaves prevmat_ alone, so prevmat_ still holds the pose from
    // before the step.
    if (body.updateticks_ != world.steps) {
        body.prevmat_ = body.nextmat_;
        body.updateticks_ = world.steps;
    }
    // The inverse of tocom takes Bullet's centre-of-mass transform back to the body's own frame.
    body.nextmat_ = ToMat4(t * body.impl_->tocom.inverse());
    // The list is capped at kActiveCapacity. A body left out keeps listed_ false and is tried
    // again on its next report.
    if (!body.listed_ && world.active.size() < TPhysicsWorld::kActiveCapacity) {
        body.listed_ = true;
        world.active.push_back(&body);
    }
}

void TBulletBridge::ApplyGathered(TPhysicsBody& body, const TVec3& gravity) {
    // A hidden body returns before the clear, so its gathered force and torque wait for a later
    // step.
    if (body.hidden_) return;
    btRigidBody& rigid = body.impl_->rigid;
    // Gravity arrives as a force of mass times gravity, so a static body with mass 0 gets none.
    if (body.usegravity_) body.force_ = body.force_.Plus(gravity.Scale(rigid.getMass()));
    rigid.applyCentralForce(ToBullet(body.force_));
    // Torque is gathered in degree units and sent in radians: 90 becomes about 1.571.
    rigid.applyTorque(ToBullet(body.torque_.Scale(kRadiansPerDegree)));
    body.force_ = body.torque_ = TVec3{};
}

void TBulletBridge::Detach(TPhysicsBody& body) {
    if (!body.world_) return;
    TPhysicsWorld::Impl& world = body.world_->Internal();
    world.world.removeRigidBody(&body.impl_->rigid);
    // Removing the body from the active list leaves the world holding no pointer to a body that is
    // leaving.
    if (body.listed_) std::erase(world.active, &body);
    body.listed_ = false;
    body.world_ = nullptr;
}

TPhysicsBody::TPhysicsBody(TPhysicsWorld& world, Ref<TPhysicsShape> shape, void* userdata)
    : world_(&world), shape_(std::move(shape)), userdata_(userdata),
      impl_(std::make_unique<Impl>(*this, shape_->Internal().root)) {
    // The body enters the world static, since Impl built it with mass 0.
    world.Internal().world.addRigidBody(&impl_->rigid);
}

TPhysicsBody::~TPhysicsBody() {
    TBulletBridge::Detach(*this);
}

void TPhysicsBody::SetMass(float mass) {
    // The test !(mass > 0) also sends NaN and negative masses to 0. Shapes that cannot move stay
    // static whatever the mass.
    if (!(mass > 0) || !shape_->Movable()) mass = 0;
    btRigidBody& rigid = impl_->rigid;
    // The world files bodies as static or dynamic when they join it.
    if (world_) world_->Internal().world.removeRigidBody(&rigid);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) impl_->solid->calculateLocalInertia(mass, inertia);
    rigid.setMassProps(mass, inertia);
    rigid.updateInertiaTensor();
    // A static body keeps no leftover velocity.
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
    // The incoming matrix is multiplied by tocom to give the centre-of-mass transform. The
    // interpolation transform and motion.placed get the same value, so nothing later pulls the
    // body back toward its old pose.
    const btTransform t = ToBullet(m) * impl_->tocom;
    rigid.setWorldTransform(t);
    rigid.setInterpolationWorldTransform(t);
    impl_->motion.placed = t;
    prevmat_ = nextmat_ = m;
    // Refreshes the broadphase box now rather than at the next step.
    if (world_) world_->Internal().world.updateSingleAabb(&rigid);
    rigid.activate();
}

TMat4 TPhysicsBody::Matrix() const {
    return ToMat4(impl_->rigid.getWorldTransform() * impl_->tocom.inverse());
}

void TPhysicsBody::AddForce(const TVec3& f) {
    // Going through SetForce means adding force also wakes the body.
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

void TPhysicsBody::SetFrame(const TVec3& com, const TVec3& scale) {
    Impl& impl = *impl_;
    btRigidBody& rigid = impl.rigid;
    // Captured before tocom changes, so the pose can be restored at the end.
    const TMat4 placed = Matrix();
    const btVector3 s(std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z));
    const bool unscaled = s == btVector3(1, 1, 1);
    const TPhysicsShape::Impl& shared = shape_->Internal();
    impl.holder.reset();
    impl.scaledcopy = nullptr;
    btCollisionShape* solid = shared.root;
    // A scaled triangle-mesh tree gets a scaled wrapper that shares the mesh. A scaled non-tree
    // shape gets a scaled clone; if Clone returns null, the unscaled root is used. Trees without a
    // mesh keep their root unscaled.
    if (!unscaled && shared.tree && shared.mesh) {
        impl.holder = std::make_unique<btScaledBvhTriangleMeshShape>(
            static_cast<btBvhTriangleMeshShape*>(shared.root), s);
        solid = impl.holder.get();
    } else if (!unscaled && !shared.tree) {
        impl.scaledcopy = shape_->Clone();
        if (impl.scaledcopy) {
            solid = impl.scaledcopy->Internal().root;
            solid->setLocalScaling(s);
        }
    }
    // Trees never move: their centre of mass does not matter.
    com_ = shared.tree ? TVec3{} : com;
    btCollisionShape* held = solid;
    impl.tocom.setIdentity();
    // A non-zero com puts the solid into a compound at -com. With com (0, 1, 0), the shape sits at
    // (0, -1, 0), so Bullet's origin lands on the centre of mass.
    if (!com_.IsNull()) {
        impl.tocom.setOrigin(ToBullet(com_));
        auto frame = std::make_unique<btCompoundShape>(false, 1);
        frame->addChildShape(impl.tocom.inverse(), solid);
        held = frame.get();
        impl.holder = std::move(frame);
    }
    // impl.solid keeps the shape without the compound, and SetMass computes inertia from it.
    impl.solid = solid;
    if (world_) world_->Internal().world.removeRigidBody(&rigid);
    rigid.setCollisionShape(held);
    if (world_) world_->Internal().world.addRigidBody(&rigid);
    // SetMass(Mass()) recomputes inertia for the new shape. SetMatrix(placed) then re-places the
    // body with the new tocom, so it stays where it was.
    SetMass(Mass());
    SetMatrix(placed);
}

void TPhysicsBody::SetDamping(float linear, float angular) {
    impl_->rigid.setDamping(linear, angular);
}

void TPhysicsBody::SetSwept(bool on) {
    btRigidBody& rigid = impl_->rigid;
    btVector3 center;
    btScalar radius = 0;
    rigid.getCollisionShape()->getBoundingSphere(center, radius);
    // Both the motion threshold and the swept radius are half the bounding-sphere radius, so
    // radius 2 gives 1. Off sets both to 0, which is what Swept reads.
    rigid.setCcdMotionThreshold(on ? radius * 0.5f : 0);
    rigid.setCcdSweptSphereRadius(on ? radius * 0.5f : 0);
}

bool TPhysicsBody::Swept() const {
    return impl_->rigid.getCcdMotionThreshold() > 0;
}

void TPhysicsBody::SetAutoSleep(bool on) {
    btRigidBody& rigid = impl_->rigid;
    // A frozen body keeps DISABLE_SIMULATION; auto-sleep changes never unfreeze it.
    if (rigid.getActivationState() == DISABLE_SIMULATION) return;
    rigid.forceActivationState(on ? ACTIVE_TAG : DISABLE_DEACTIVATION);
    rigid.activate();
}

void TPhysicsBody::SetFrozen(bool frozen) {
    btRigidBody& rigid = impl_->rigid;
    if (frozen == Frozen()) return;
    // Unfreezing sets ACTIVE_TAG, so a body that was set never to sleep may sleep again after it
    // thaws.
    rigid.forceActivationState(frozen ? DISABLE_SIMULATION : ACTIVE_TAG);
    if (!frozen) rigid.activate(true);
}

bool TPhysicsBody::Frozen() const {
    return impl_->rigid.getActivationState() == DISABLE_SIMULATION;
}

void TPhysicsBody::SetRestitution(float e) {
    impl_->rigid.setRestitution(e);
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
