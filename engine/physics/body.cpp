#include "physics/body.h"

#include "physics/body_internal.h"
#include "physics/physics_triangle_query.h"
#include "physics/physics_world.h"
#include "platform/random.h"
#include "scene/group.h"
#include "scene/world.h"

#include <cmath>
#include <utility>

namespace vantor {

namespace {

// Scale changes smaller than this keep the body's shape.
constexpr float kScaleTolerance = 1e-4f;

bool SameScale(const TVec3& a, const TVec3& b) {
    return std::fabs(a.x - b.x) < kScaleTolerance && std::fabs(a.y - b.y) < kScaleTolerance &&
           std::fabs(a.z - b.z) < kScaleTolerance;
}

} // namespace

TBody::TBody() {
    SetKey("class", "Body");
    useSceneGraph = 0;
    ispickable = 1;
    buoyancyoffset = Rnd(0, 360);
    if (world) world->bodies.AddFirst(bodylink, this);
}

TBody::~TBody() = default;

TBody* TBody::Create(Ref<TShape> shape) {
    auto* body = new TBody();
    body->CreateNewtonBody(std::move(shape));
    JoinDefaultGroup(body);
    return body;
}

void TBody::CreateNewtonBody(Ref<TShape> s) {
    FreeNewtonBody();
    shape = std::move(s);
    if (!shape || !shape->newtonCollision || !world || !valid) return;
    InstallBodyHandlers(*world);
    newtonBody = std::make_unique<TPhysicsBody>(*world->Physics(), shape->newtonCollision);
    newtonBody->SetOwner(this, &kBodyOwnerKind);
    centerofmass = shape->newtonCollision->Centroid();
    framescale_ = mat.Scale();
    RebuildCollision();
    ApplySettings();
    SetNewtonBodyMatrix();
}

void TBody::RebuildCollision() {
    if (!newtonBody) return;
    const TVec3 s = framescale_;
    newtonBody->SetFrame({centerofmass.x * s.x, centerofmass.y * s.y, centerofmass.z * s.z}, s);
    // Joint frames sit in the centre-of-mass space, which has moved.
    joints.ForEach([](TJoint* j) { j->RebuildConstraint(); });
}

void TBody::ApplySettings() {
    TPhysicsBody& b = *newtonBody;
    b.SetMass(mass);
    b.SetDamping(lineardamping_, angulardamping_);
    b.SetRestitution(elasticity);
    // The library multiplies the two bodies' values: √k0·√k1 = √(k0·k1).
    b.SetFriction(std::sqrt(std::fabs(kineticfriction)));
    b.SetSwept(swept_ != 0);
    b.SetAutoSleep(autosleep_ != 0);
    b.SetHidden(Hidden() != 0);
    b.SetGravityMode(usegravity != 0);
}

void TBody::FreeNewtonBody() {
    if (!newtonBody) return;
    joints.ForEach([](TJoint* j) { j->ReleaseConstraint(); });
    TPhysicsWorld* physics = newtonBody->World();
    isactive = 0;
    if (physics)
        physics->Retire(std::move(newtonBody));
    else
        newtonBody.reset();
}

TEntity* TBody::Copy(int recursive) {
    auto* b = new TBody();
    CopyTo(b, recursive);
    b->path = path;
    JoinDefaultGroup(b);
    return b;
}

void TBody::CopyTo(TEntity* dst, int recursive) {
    if (auto* b = dynamic_cast<TBody*>(dst)) {
        b->mass = mass;
        b->buoyant = buoyant;
        b->swept_ = swept_;
        b->CreateNewtonBody(shape);
        if (b->newtonBody && newtonBody && !(b->centerofmass == centerofmass)) {
            b->centerofmass = centerofmass;
            b->RebuildCollision();
        }
    }
    TEntity::CopyTo(dst, recursive);
    // The library body starts where the copy stands.
    if (auto* b = dynamic_cast<TBody*>(dst)) b->SetNewtonBodyMatrix();
}

void TBody::Free() {
    if (!valid) return;
    Ref<TEntity> keep(this);
    ClearJoints();
    FreeNewtonBody();
    bodylink.Unlink();
    shape = nullptr;
    if (Ref<TBodyRef> r = std::exchange(reference, nullptr))
        if (--r->refcount <= 0) r->Free();
    TEntity::Free();
}

void TBody::ClearJoints() {
    while (TLink<TJoint>* l = joints.First())
        l->Value()->Free();
}

// --- Mass and material.

void TBody::SetMass(float m) {
    const int old = static_cast<int>(mass);
    mass = m;
    if (!newtonBody) return;
    newtonBody->SetMass(m);
    // A body that just became dynamic starts from its entity.
    if (old == 0 && m > 0) SetMatrix(mat);
}

float TBody::GetMass() {
    if (newtonBody && !shape->newtonCollision->IsTree()) mass = newtonBody->Mass();
    return mass;
}

void TBody::SetMassCenter(const TVec3& v) {
    centerofmass = v;
    RebuildCollision();
}

void TBody::SetFriction(float staticFriction, float kineticFriction) {
    staticfriction = staticFriction;
    kineticfriction = kineticFriction;
    if (newtonBody) newtonBody->SetFriction(std::sqrt(std::fabs(kineticfriction)));
}

void TBody::SetElasticity(float e) {
    elasticity = e;
    if (newtonBody) newtonBody->SetRestitution(e);
}

void TBody::SetSoftness(float s) {
    softness = s;
}

void TBody::SetDamping(float linear, float angular) {
    lineardamping_ = linear;
    angulardamping_ = std::max(angular, 0.0001f);
    if (newtonBody) newtonBody->SetDamping(lineardamping_, angulardamping_);
}

void TBody::SetGravityMode(int mode) {
    usegravity = static_cast<float>(mode);
    if (newtonBody) newtonBody->SetGravityMode(mode != 0);
}

void TBody::SetSweptCollisionMode(int mode) {
    swept_ = mode;
    if (newtonBody) newtonBody->SetSwept(mode != 0);
}

int TBody::GetSweptCollisionMode() const {
    return swept_;
}

// --- Sleep.

void TBody::SetAutoSleepMode(int mode) {
    autosleep_ = mode;
    if (newtonBody) newtonBody->SetAutoSleep(mode != 0);
}

void TBody::Freeze() {
    if (newtonBody) newtonBody->SetFrozen(true);
}

void TBody::Unfreeze() {
    if (!newtonBody || !newtonBody->Frozen()) return;
    newtonBody->SetFrozen(false);
    newtonBody->SetAutoSleep(autosleep_ != 0);
}

int TBody::Frozen() const {
    return newtonBody && newtonBody->Frozen();
}

int TBody::Active() const {
    return newtonBody && newtonBody->Active();
}

// --- Matrices.

void TBody::SetNewtonBodyMatrix() {
    if (!newtonBody || (world && world->physicswriting)) return;
    const TVec3 s = mat.Scale();
    if (!SameScale(s, framescale_)) {
        framescale_ = s;
        RebuildCollision();
    }
    newtonBody->SetMatrix(mat);
    prevmat = nextmat = mat;
    prevquat = nextquat = parent ? mat.Rotation() : quaternion;
}

void TBody::DoUpdateMatrixStuff() {
    TEntity::DoUpdateMatrixStuff();
    joints.ForEach([](TJoint* j) {
        if (j->UpdateMatrixCallback) j->UpdateMatrixCallback(j);
    });
}

void TBody::SetScale(const TVec3& s) {
    TEntity::SetScale(s);
}

void TBody::UpdateMatrix(int recursive) {
    TEntity::UpdateMatrix(recursive);
}

void TBody::Tween() {
    if (!newtonBody || !world) return;
    prevmat = newtonBody->PrevMatrix();
    nextmat = newtonBody->NextMatrix();
    prevquat = prevmat.Rotation2();
    nextquat = nextmat.Rotation2();
    const float a = world->accumulatedPhysicsSteps;
    const TQuat q = prevquat.Slerp(nextquat, a);
    const TVec3 t = prevmat.Translation().Scale(1 - a).Plus(nextmat.Translation().Scale(a));
    PlaceAt(TMat4::FromTransRotScale(t, q, {1, 1, 1}), q);
}

void TBody::TakeNextMatrix() {
    if (!newtonBody) return;
    nextmat = newtonBody->NextMatrix();
    nextquat = nextmat.Rotation2();
    PlaceAt(nextmat, nextquat);
}

void TBody::PlaceAt(const TMat4& m, const TQuat& q) {
    // The library's matrices are orthonormal: only the scale needs putting back.
    mat = m;
    const float s[3] = {framescale_.x, framescale_.y, framescale_.z};
    if (s[0] != 1 || s[1] != 1 || s[2] != 1)
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                mat.Pointer()[4 * r + c] *= s[r];
    if (parent) {
        UpdateLocalOrientation();
    } else {
        // A root's locals are the matrix's parts, known already.
        position = m.Translation();
        quaternion = q;
        rotation = quaternion.ToEuler();
        scale = framescale_;
    }
    DoUpdateMatrixStuff();
    UpdateChildren();
}

void TBody::Fix() {
    resetmatrix = mat;
}

void TBody::Reset() {
    prevmat = nextmat = mat;
    if (newtonBody) {
        newtonBody->SetForce({});
        newtonBody->SetTorque({});
        newtonBody->SetVelocity({});
        newtonBody->SetOmega({});
    }
    velocity = omega = TVec3{};
    SetMatrix(resetmatrix);
    Fix();
}

void TBody::UpdateAABB() {
    if (!newtonBody) return TEntity::UpdateAABB();
    aabb = newtonBody->GetAABB();
    aabb.Update();
    UpdateOctreeNode();
    if (parent)
        InvalidateRecursiveAABB();
    else
        recursiveaabb = aabb;
}

// --- Entity overrides.

void TBody::HideUpdate() {
    TEntity::HideUpdate();
    if (newtonBody) newtonBody->SetHidden(true);
}

void TBody::ShowUpdate() {
    TEntity::ShowUpdate();
    if (newtonBody) newtonBody->SetHidden(Hidden() != 0);
}

void TBody::SetCallback(TEntityCallback fn, int kind) {
    if (kind == CALLBACK_COLLISIONFILTER)
        collisionfilter = reinterpret_cast<TCollisionFilterFn>(fn);
    else
        TEntity::SetCallback(fn, kind);
}

void TBody::SetCollisionType(int type, int recursive) {
    TEntity::SetCollisionType(type, recursive);
    // A pair refused while the types did not respond must be found again.
    if (newtonBody) newtonBody->SetVelocity(newtonBody->Velocity());
}

void TBody::SetWorld(TWorld* newWorld) {
    if (!newWorld || newWorld == world || !newWorld->valid) return;
    TEntity::SetWorld(newWorld);
    newWorld->bodies.AddFirst(bodylink, this);
    if (shape) CreateNewtonBody(shape);
}

int TBody::RayCast(const TVec3& p0, const TVec3& p1, TVec3* hit, TVec3* normal) {
    if (!shape || !shape->newtonCollision) return 0;
    TTriangleHit h;
    if (!RayCastShape(*shape->newtonCollision, p0, p1, &h)) return 0;
    if (hit) *hit = h.position;
    if (normal) *normal = h.normal;
    return 1;
}

} // namespace vantor
