#include "scene/world.h"

#include "physics/physics_world.h"
#include "scene/group.h"
#include "scene/world_api.h"
#include "scene/world_hooks.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vantor {

namespace {

TWorld* current = nullptr;

bool FinitePositive(const TVec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && v.x > 0 && v.y > 0 &&
           v.z > 0;
}

float Largest(const TVec3& v) {
    return std::max({v.x, v.y, v.z});
}

} // namespace

TWorldUpdateHooks& WorldUpdateHooks() {
    static TWorldUpdateHooks hooks;
    return hooks;
}

TWorldStartHooks& WorldStartHooks() {
    static TWorldStartHooks hooks;
    return hooks;
}

TWorld* CurrentWorld() {
    return current;
}

void SetWorld(TWorld* world) {
    if (world && world->valid) current = world;
}

TWorld::TWorld() {
    current = this;
    physics_ = std::make_unique<TPhysicsWorld>(Largest(size));
    physics_->SetGravity(gravity);
    SetSize(size);
    if (WorldStartHooks().startRenderer) WorldStartHooks().startRenderer();
    root = TGroup::Create(nullptr);
    root->isRoot = 1;
}

TWorld::~TWorld() {
    if (valid) Clear();
    FreeRoot();
    if (current == this) current = nullptr;
    while (TLink<TEntityMessage>* l = queuedmessages.First())
        l->Value()->Free();
}

void TWorld::Free() {
    if (!valid) return;
    Clear();
    FreeRoot();
    valid = 0;
    if (current == this) current = nullptr;
}

int TWorld::ActiveBodies() const {
    int n = 0;
    for (int c : countActiveBodies)
        n += c;
    return n;
}

void TWorld::Clear() {
    while (TLink<TEntity>* l = entities.First()) {
        // Unlinked first, so that an entity already being freed cannot stall the loop.
        TEntity* e = l->Value();
        l->Unlink();
        e->Free();
    }
    for (TList<TEntity>* list :
         {&cameras,      &batches,       &emitters,    &bodies,  &terrains,
          &activelights, &lights,        &meshes,      &islands, &listeners,
          &coronas,      &models,        &controllers, &sprites, &animatedEntities,
          &cuedchannels, &emitsoundlist, &vehicles,    &grounds, &updateentities})
        list->Clear();
    while (TLink<TEntityMessage>* l = queuedmessages.First())
        l->Value()->Free();
    if (root) root->subgroups.ForEach([](TGroup* g) { g->Free(); });
}

void TWorld::FreeRoot() {
    if (root) std::exchange(root, nullptr)->Free();
}

namespace {

// The lines of an entity that re-placing it reads: its hierarchy and flags,
// its boxes, its octree slot and queue link.
void PrefetchForMove(const TEntity* e) {
    const char* const first = reinterpret_cast<const char*>(e);
    const char* const last = reinterpret_cast<const char*>(&e->octreenodeupdatelink + 1);
    for (const char* p = first; p < last; p += 64)
        __builtin_prefetch(p);
    __builtin_prefetch(last - 1);
}

} // namespace

void TWorld::UpdateOctree() {
    // The entities a few places ahead are fetched while this one is placed:
    // first the entity, then the node it is in, then its members there.
    octreeupdatelist.ForEach([&](TEntity* e, int n) {
        if (const TEntity* ahead = octreeupdatelist.At(n + 12)) PrefetchForMove(ahead);
        if (const TEntity* ahead = octreeupdatelist.At(n + 6))
            if (ahead->octreenode) ahead->octreenode->PrefetchForMove();
        if (const TEntity* ahead = octreeupdatelist.At(n + 3))
            if (ahead->octreenode) ahead->octreenode->PrefetchMembers();
        e->octreenodeupdatelink.Unlink();
        e->UpdateRecursiveAABB(0);
        // An entity that lost its renderable content leaves the tree.
        if (e->countrenderableentities)
            octree->InsertEntity(e);
        else
            e->RemoveFromOctree();
    });
}

void TWorld::SetGravity(const TVec3& g) {
    gravity = g;
    physics_->SetGravity(g);
}

void TWorld::ResetPhysics() {
    if (auto reset = WorldUpdateHooks().resetPhysics) reset(this);
}

void TWorld::SetSize(const TVec3& v) {
    // The octree's cube and depth come from the size: nonsense would wreck both.
    if (!FinitePositive(v)) return;
    size = v;
    physics_->SetSize(Largest(v));
    entities.ForEach([](TEntity* e) {
        e->RemoveFromOctree();
        e->UpdateRecursiveAABB(0);
        e->UpdateOctreeNode();
    });
    octree = TOctreeNode::Create(Largest(v), 8);
}

void TWorld::SetCullRange(float nearRange, float mediumRange, float farRange) {
    if (nearRange == nearcullrange && mediumRange == mediumcullrange && farRange == farcullrange)
        return;
    nearcullrange = nearRange;
    mediumcullrange = mediumRange;
    farcullrange = farRange;
    SetSize(size);
}

} // namespace vantor
