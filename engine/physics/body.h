#pragma once
// TBody: an entity that owns a rigid body in its world's physics. The body
// keeps its matrices before and after the latest step so that the entity can
// be drawn between them (Tween). Forces and torques are gathered between
// steps; collision types and the response table (collisions.h) decide which
// pairs touch. Models, terrains and controllers derive from it.

#include "physics/joint.h"
#include "physics/shape.h"
#include "scene/entity.h"

#include <memory>
#include <string>

namespace vantor {

class TBodyRef;
class TPhysicsBody;

// Kind 101 of SetCallback: 0 refuses every contact with `other`.
using TCollisionFilterFn = int (*)(TEntity* entity, TEntity* other);
// Sees each contact of the entity; 0 removes it. `material` is null here.
using TContactProcessFn = int (*)(void* material, TEntity* entity, TEntity* other,
                                  const TVec3* position, const TVec3* normal);
inline constexpr int CALLBACK_COLLISIONFILTER = 101;

class TBody : public TEntity {
  public:
    TBody();
    ~TBody() override;

    // A new body in the current world with the shape (which may be null: no
    // physics body until CreateNewtonBody is given one), in the world's root
    // group. Derived classes join their group themselves.
    static TBody* Create(Ref<TShape> shape);
    // Builds the physics body from the shape, keeping mass, placing and the
    // settings the body already has. Derived classes call it with their shape.
    virtual void CreateNewtonBody(Ref<TShape> shape);
    void SetShape(Ref<TShape> s) { CreateNewtonBody(std::move(s)); }
    void FreeNewtonBody() override;

    // --- Identity, copying, freeing.
    int GetClass() const override { return CLASS_BODY; }
    TEntity* Copy(int recursive) override;
    // Mass, shape (shared), buoyancy, swept mode, centre of mass and the
    // interpolation ends; then the entity copy.
    void CopyTo(TEntity* dst, int recursive) override;
    void Free() override;
    // Models take part in collision records through their script.
    virtual int UseCollisionScript() const { return 0; }
    // Frees every joint of the body.
    virtual void ClearJoints();
    // Whether the body is there to stand on at a world point; terrains have
    // holes. Queries that see every triangle (sweeps, pair contacts) ask it.
    virtual bool SolidAt(const TVec3&) const { return true; }

    // --- Mass and material.
    virtual void SetMass(float m);
    // The library's mass, kept in `mass` (trees: the stored mass).
    virtual float GetMass();
    virtual void SetMassCenter(const TVec3& v);
    virtual void SetFriction(float staticFriction, float kineticFriction);
    virtual void SetElasticity(float e);
    virtual void SetSoftness(float s);
    virtual void SetDamping(float linear, float angular);
    virtual void SetGravityMode(int mode);
    virtual void SetBuoyancyMode(int mode) { buoyant = mode; }
    virtual void SetSweptCollisionMode(int mode);
    virtual int GetSweptCollisionMode() const;

    // --- Sleep.
    virtual void SetAutoSleepMode(int mode);
    virtual void Freeze();
    virtual void Unfreeze();
    virtual int Frozen() const;
    virtual int Active() const;

    // --- Motion. global 0: v in the body's own space; angles in degrees.
    virtual void SetVelocity(const TVec3& v, int global = 1);
    virtual void SetOmega(const TVec3& v, int global = 1);
    virtual void SetForce(const TVec3& v, int global = 1);
    virtual void SetTorque(const TVec3& v, int global = 1);
    virtual void AddForce(const TVec3& v, int global = 1);
    void AddForcef(float x, float y, float z, int global = 1) { AddForce({x, y, z}, global); }
    virtual void AddTorque(const TVec3& v, int global = 1);
    virtual void AddForceAtPoint(const TVec3& force, const TVec3& point);
    virtual TVec3 GetVelocityAtPoint(const TVec3& point);
    virtual TVec3 GetVelocity(int global = 1);
    virtual TVec3 GetOmega(int global = 1);
    virtual TVec3 CalcVelocity(const TVec3& target, float rate) const;
    virtual TVec3 CalcOmega(const TVec3& rotation, float rate) const;

    // --- Reset state and stepping.
    virtual void Fix();
    virtual void Reset();
    // Places the entity between the matrices around the latest step.
    virtual void Tween();
    // The physics result of the latest step, exactly.
    void TakeNextMatrix();

    // --- Entity overrides.
    void SetNewtonBodyMatrix() override;
    // Then each joint's UpdateMatrixCallback.
    void DoUpdateMatrixStuff() override;
    void SetScale(const TVec3& s) override;
    void UpdateMatrix(int recursive = 1) override;
    void UpdateAABB() override;
    // A hidden body gets no force, gravity included, and no contacts.
    void HideUpdate() override;
    void ShowUpdate() override;
    void SetCallback(TEntityCallback fn, int kind) override;
    using TEntity::SetCallback;
    void SetCollisionType(int type, int recursive = 0) override;
    // The body goes along into the new world's physics, at rest.
    void SetWorld(TWorld* newWorld) override;
    // Picks see a body only through its children (the entity's own test).
    using TEntity::RayCast;
    // The shape alone in its own space (the body's matrix is not applied).
    int RayCast(const TVec3& p0, const TVec3& p1, TVec3* hit, TVec3* normal);

    TPhysicsBody* PhysicsBody() const { return newtonBody.get(); }

    // --- Fields.
    int updateTicks = 0;
    TMat4 prevmat, nextmat;
    TMat4 resetmatrix = TMat4::Identity();
    std::string path;
    Ref<TShape> shape;
    Ref<TBodyRef> reference;
    int isactive = 0;
    TQuat prevquat, nextquat;
    float buoyancyoffset = 0;
    TVec3 velocity, omega;
    TVec3 centerofmass;
    int pushable = 0;
    int stepmode = 1;
    int buoyant = 1;
    float elasticity = 0.3f, softness = 0.5f;
    float staticfriction = 0.5f, kineticfriction = 0.5f;
    float mass = 0;
    float usegravity = 1;
    TCollisionFilterFn collisionfilter = nullptr;
    TContactProcessFn ContactProcessCallback = nullptr;
    std::unique_ptr<TPhysicsBody> newtonBody;
    TLink<TEntity> bodylink; // in world->bodies
    TList<TJoint> joints;

  protected:
    // Rebuilds the library body's shape (centre of mass, scale) in place.
    void RebuildCollision();

  private:
    // Hands the stored settings to a new library body.
    void ApplySettings();
    // Places the entity at an orthonormal matrix m of rotation q, scaled.
    void PlaceAt(const TMat4& m, const TQuat& q);

    float lineardamping_ = 0, angulardamping_ = 0.0001f;
    int swept_ = 0, autosleep_ = 1;
    TVec3 framescale_{1, 1, 1};
};

// One ".phy" file's shape, shared by the bodies loaded from it.
class TBodyRef : public TObject {
  public:
    virtual void Free();
    virtual TBody* Instance(TEntity* parent);

    Ref<TShape> shape;
    std::string path;
    int refcount = 0;
};

// The public functions. parent, when given, becomes the new body's parent.
TBody* CreateBodyPivot(TEntity* parent = nullptr);
TBody* CreateBodyBox(float x = 1, float y = 1, float z = 1, TEntity* parent = nullptr);
TBody* CreateBodyCylinder(float radius = 0.5f, float height = 1, TEntity* parent = nullptr);
TBody* CreateBodyCone(float radius = 0.5f, float height = 1, TEntity* parent = nullptr);
TBody* CreateBodySphere(float radius = 0.5f, TEntity* parent = nullptr);
// Any shape; null for a null shape.
TBody* CreateBodyFromShape(Ref<TShape> shape, TEntity* parent = nullptr);
// Reads each canonical path once; later loads share the shape.
TBody* LoadBody(const std::string& path, TEntity* parent = nullptr);
// Forgets every cached ".phy" shape that no body uses.
void ClearBodyCache();
// Start-up: the world hooks that move and reset bodies, and the response
// table for picks.
void RegisterBodies();

} // namespace vantor
