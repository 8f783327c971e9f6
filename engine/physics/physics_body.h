#pragma once
// The library side of a body: a rigid body in one physics world, with the
// state the engine keeps around each step (the matrices before and after the
// latest step, the gathered force and torque) and a pointer back to its
// owner, usually the entity.

#include "math/aabb.h"
#include "math/mat4.h"
#include "math/vec3.h"
#include "core/object.h"

#include <memory>

namespace vantor {

class TPhysicsShape;
class TPhysicsWorld;

class TPhysicsBody {
  public:
    // Static (mass 0) at the identity matrix until told otherwise.
    TPhysicsBody(TPhysicsWorld& world, Ref<TPhysicsShape> shape, void* userdata = nullptr);
    ~TPhysicsBody();
    TPhysicsBody(const TPhysicsBody&) = delete;
    TPhysicsBody& operator=(const TPhysicsBody&) = delete;

    void* UserData() const { return userdata_; }
    void SetUserData(void* p) { userdata_ = p; }
    // Names what UserData points at, for callers that share a world.
    const void* OwnerKind() const { return ownerkind_; }
    void SetOwner(void* p, const void* kind) { userdata_ = p, ownerkind_ = kind; }
    TPhysicsShape* Shape() const { return shape_.get(); }
    // Null once the world has been destroyed.
    TPhysicsWorld* World() const { return world_; }

    int CollisionType() const { return collisiontype_; }
    void SetCollisionType(int type) { collisiontype_ = type; }
    // A hidden body receives no force, gravity included.
    bool Hidden() const { return hidden_; }
    void SetHidden(bool hidden) { hidden_ = hidden; }
    bool UsesGravity() const { return usegravity_; }
    void SetGravityMode(bool on) { usegravity_ = on; }

    // Mass 0 makes the body static; shapes that cannot move (triangle
    // meshes) stay static whatever the mass.
    void SetMass(float mass);
    // The library's mass.
    float Mass() const;

    // The shape as this body holds it: scaled (the library's matrices carry
    // no scale) and moved by -com so that the library's centre of mass, its
    // origin, sits at com of the body's own frame. Matrices in and out stay
    // in that frame. Mass and placing are kept.
    void SetFrame(const TVec3& com, const TVec3& scale);
    const TVec3& CenterOfMass() const { return com_; }

    // Places the body outside a step; both matrices become m. The library
    // gets m with its rotation rows orthonormalised: it knows no scale.
    void SetMatrix(const TMat4& m);
    // The library's current matrix.
    TMat4 Matrix() const;
    const TMat4& PrevMatrix() const { return prevmat_; }
    const TMat4& NextMatrix() const { return nextmat_; }

    // Gathered in world space until the next step hands them to the library,
    // torque in degree units; each call wakes the body.
    void AddForce(const TVec3& f);
    void AddTorque(const TVec3& t);
    void SetForce(const TVec3& f);
    void SetTorque(const TVec3& t);
    const TVec3& Force() const { return force_; }
    const TVec3& Torque() const { return torque_; }

    // World space, units per second; omega in radians per second.
    TVec3 Velocity() const;
    TVec3 Omega() const;
    void SetVelocity(const TVec3& v);
    void SetOmega(const TVec3& w);

    // Contact material, combined by product with the other body's.
    void SetElasticity(float e);
    void SetFriction(float f);

    // Library damping: the share of velocity lost per second.
    void SetDamping(float linear, float angular);
    // Continuous collision against tunnelling through thin walls.
    void SetSwept(bool on);
    bool Swept() const;
    // Off: never falls asleep.
    void SetAutoSleep(bool on);
    // A frozen body is not simulated until it is unfrozen.
    void SetFrozen(bool frozen);
    bool Frozen() const;
    void SetRestitution(float e);

    // The library's box of the body in world space.
    TAABB GetAABB() const;
    // Whether the library is simulating the body (it is not asleep).
    bool Active() const;

    // The library side, for the engine's own physics sources.
    struct Impl;
    Impl& Internal() const { return *impl_; }

  private:
    // The library's callbacks write the step state.
    friend struct TBulletBridge;

    TPhysicsWorld* world_;
    Ref<TPhysicsShape> shape_;
    void* userdata_;
    const void* ownerkind_ = nullptr;
    TVec3 com_;
    int collisiontype_ = 0;
    bool hidden_ = false;
    bool usegravity_ = true;
    TVec3 force_, torque_;
    TMat4 prevmat_ = TMat4::Identity(), nextmat_ = TMat4::Identity();
    long updateticks_ = -1;
    bool listed_ = false; // in the world's active list
    std::unique_ptr<Impl> impl_;
};

} // namespace vantor
