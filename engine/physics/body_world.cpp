// How bodies join their world's physics: which pairs touch, what each
// contact reports, the fluid's push, and the hand-over of moved bodies to
// their entities after the steps.
#include "physics/body_internal.h"
#include "physics/collisions.h"
#include "physics/physics_world.h"
#include "scene/pick.h"
#include "scene/world.h"
#include "scene/world_hooks.h"

#include <vector>

namespace vantor {

namespace {

bool Filtered(TBody* a, TBody* b) {
    if (!a->collisionfilter && !b->collisionfilter) return false;
    // A filter may free either body; both stay readable until it returns.
    Ref<TEntity> keepA(a), keepB(b);
    if (a->collisionfilter && !a->collisionfilter(a, b)) return true;
    if (b->collisionfilter && b->valid && !b->collisionfilter(b, a)) return true;
    return !a->valid || !b->valid;
}

bool PairMayTouch(const TPhysicsBody& p0, const TPhysicsBody& p1) {
    TBody* a = BodyOf(&p0);
    TBody* b = BodyOf(&p1);
    if (!a || !b || Filtered(a, b)) return false;
    if (!CollisionResponse(CollisionTypeOf(a->collisiontype), CollisionTypeOf(b->collisiontype)))
        return false;
    if (a->Hidden() || b->Hidden()) return false;
    return a->GetClass() != CLASS_CONTROLLER && b->GetClass() != CLASS_CONTROLLER;
}

bool Reports(const TBody& e) {
    return e.CollisionCallback || e.UseCollisionScript();
}

void Record(TBody& e, TBody& other, const TPhysicsContact& c) {
    if (!e.world) return;
    std::vector<TCollisionRecord>& records = e.world->collisionrecords[0];
    if (records.size() >= static_cast<size_t>(kMaxCollisionRecords)) return;
    if (records.capacity() == 0) records.reserve(kMaxCollisionRecords);
    records.push_back({Ref<TEntity>(&e), Ref<TEntity>(&other), c.position, c.normal, c.force,
                       c.normalspeed});
}

bool HandleContact(const TPhysicsContact& c) {
    TBody* a = BodyOf(c.body0);
    TBody* b = BodyOf(c.body1);
    if (!a || !b) return true;
    const int response =
        CollisionResponse(CollisionTypeOf(a->collisiontype), CollisionTypeOf(b->collisiontype));
    // Report-only pairs pass through: every point goes once recorded.
    bool keep = response != RESPONSE_REPORT;
    if ((keep && (a->ContactProcessCallback || b->ContactProcessCallback))) {
        Ref<TEntity> keepA(a), keepB(b);
        if (a->ContactProcessCallback)
            keep = a->ContactProcessCallback(nullptr, a, b, &c.position, &c.normal) != 0;
        if (keep && b->ContactProcessCallback && a->valid && b->valid)
            keep = b->ContactProcessCallback(nullptr, b, a, &c.position, &c.normal) != 0;
        if (!a->valid || !b->valid) return false;
    }
    if (Reports(*a)) Record(*a, *b, c);
    if (Reports(*b)) Record(*b, *a, c);
    return keep;
}

void ApplyFluid(TPhysicsBody& p) {
    if (TBody* b = BodyOf(&p)) ApplyBuoyancy(*b, p);
}

// After the steps: each body the steps moved takes its new place.
void MoveActiveBodies(TWorld* world, float speed) {
    TPhysicsWorld* physics = world->Physics();
    if (!physics) return;
    std::vector<Ref<TBody>> moved;
    moved.reserve(physics->ActiveBodies().size());
    for (TPhysicsBody* p : physics->ActiveBodies())
        if (TBody* b = BodyOf(p)) moved.emplace_back(b);
    world->countActiveBodies[0] = static_cast<int>(moved.size());
    world->LastUpdateActiveBodiesCount = world->ActiveBodies();
    for (const Ref<TBody>& b : moved) {
        if (!b->valid) continue;
        if (speed == 1)
            b->TakeNextMatrix();
        else
            b->Tween();
        if (b->newtonBody) {
            b->velocity = b->newtonBody->Velocity();
            b->omega = b->newtonBody->Omega();
        }
        b->isactive = 0;
    }
    // Kept for an update without steps, which places them again.
    physics->ClearActiveBodiesAtNextStep();
}

void ResetBodies(TWorld* world) {
    std::vector<Ref<TBody>> bodies;
    world->bodies.ForEach([&](TEntity* e) { bodies.emplace_back(static_cast<TBody*>(e)); });
    for (const Ref<TBody>& b : bodies)
        if (b->valid) b->Reset();
    if (world->Physics()) world->Physics()->InvalidateCache();
}

} // namespace

void RegisterBodies() {
    WorldUpdateHooks().moveActiveBodies = MoveActiveBodies;
    WorldUpdateHooks().resetPhysics = ResetBodies;
    SetPickCollisionResponse(CollisionResponse);
}

void InstallBodyHandlers(TWorld& world) {
    TPhysicsWorld* physics = world.Physics();
    if (!physics || physics->HasContactHandler()) return;
    // Worlds made before start-up ran still get their bodies moved.
    if (!WorldUpdateHooks().moveActiveBodies) RegisterBodies();
    physics->SetPairFilter(PairMayTouch);
    physics->SetContactHandler(HandleContact);
    physics->SetForceCallback(ApplyFluid);
}

} // namespace vantor
