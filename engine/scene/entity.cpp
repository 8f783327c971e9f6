/*
 * Covers an entity's lifetime and world membership. Construction links the entity into the current
 * world and holds a self reference. Free tears it down step by step and drops that reference.
 * CopyTo carries state and parts to a new entity, and SetWorld moves an entity and its children
 * between worlds. Parts take part in each stage through their own Free, CopyTo and SetWorld.
 */
#include "scene/entity.h"

#include "scene/group.h"
#include "scene/hierarchy_stamp.h"
#include "scene/world.h"
#include "scene/world_api.h"

#include <utility>

namespace vantor {

TEntity::TEntity() {
    // The world's hold on the entity, dropped by Free().
    AddRef();
    selfref_ = true;
    // With no current world the entity is in no list until SetWorld links it.
    world = CurrentWorld();
    if (world) {
        world->entities.AddFirst(link, this);
        // Queued so the octree places it on the next update.
        world->octreeupdatelist.AddLast(octreenodeupdatelink, this);
    }
}

TEntity::~TEntity() = default;

TEntityPart* TEntity::FindPart(const void* kind) const {
    // Linear search of the singly linked part list; each part type's kind is the address of its
    // kEntityPartKind.
    for (TEntityPart* p = parts_.get(); p; p = p->next_.get())
        if (p->kind_ == kind) return p;
    return nullptr;
}

void TEntity::AddPart(const void* kind, std::unique_ptr<TEntityPart> part) {
    part->kind_ = kind;
    // The new part is pushed at the head of the list.
    part->next_ = std::move(parts_);
    parts_ = std::move(part);
}

void TEntity::Free() {
    // freeing_ stops reentry, so a Free called from a callback or from a child's teardown returns
    // at once.
    if (!valid || freeing_) return;
    freeing_ = true;
    // Now for a child its parent just let go of, before callbacks can look,
    // and again below as this entity dies and leaves its parent.
    NoteHierarchyChange();
    // keep holds the object alive through the rest of the body, even after the self reference is
    // released at the end.
    Ref<TEntity> keep(this);

    RemoveFromOctree();
    octreenodeupdatelink.Unlink();
    // The callback is cleared before it is called, so it runs at most once.
    if (TEntityFn f = std::exchange(FreeCallback, nullptr)) f(this);
    for (TEntityPart* p = parts_.get(); p; p = p->next_.get())
        p->Free(*this);
    // valid is cleared only after the callback and the parts have run, so they still see a live
    // entity.
    valid = 0;
    NoteHierarchyChange();
    model = nullptr;
    SetGroup(nullptr, 0);
    grouplink.Unlink();
    group = nullptr;
    objects.clear();
    updatephysicslink.Unlink();
    updatelink.Unlink();
    FreeNewtonBody();
    CollisionCallback = nullptr;
    UpdateMatrixCallback = HideCallback = ShowCallback = nullptr;
    UpdateCallback = UpdatePhysicsCallback = DrawCallback = DrawEachCallback = nullptr;
    MessageReceiveCallback = nullptr;
    userdata = nullptr;
    // The loop ends only because each RemoveTarget takes the first link out of targetingentities.
    while (TLink<TEntity>* l = targetingentities.First())
        l->Value()->RemoveTarget(this);
    for (int i = 0; i < kEntityTargets; ++i)
        ClearTarget(i);
    if (parent) {
        // The parent's renderable count drops by what this subtree contributed.
        if (countrenderableentities) parent->IncrementRenderableEntities(-countrenderableentities);
        parentLink.Unlink();
        parent = nullptr;
    }
    link.Unlink();
    while (TLink<TEntity>* l = kids.First()) {
        // Detached first, so that a child already being freed cannot stall the loop.
        TEntity* kid = l->Value();
        l->Unlink();
        // Setting parent to null makes the child's own Free skip unlinking from this entity and
        // adjusting its count.
        kid->parent = nullptr;
        kid->Free();
    }
    ClearQueries();
    RemoveNode(0);
    RemoveNodeRefresh(0);
    DisableQueries();
    nodeupdatelink.Unlink();
    autogrouplink.Unlink();
    world = nullptr;
    // exchange makes the self release happen once; deletion can follow only when keep and other
    // Refs are gone.
    if (std::exchange(selfref_, false)) Release();
}

void TEntity::CopyTo(TEntity* dst, int recursive) {
    dst->CopyOrientation(this);
    // A copy starts as a root: keep it where the source is in the world.
    if (parent) dst->LocalsFromMatrix(mat, nullptr);
    dst->bonecount = bonecount;
    if (queriesenabled) dst->EnableQueries();
    for (const TEntityPart* p = parts_.get(); p; p = p->next_.get())
        p->CopyTo(*this, *dst);
    dst->animation = animation;
    dst->animMatrixIndex = animMatrixIndex;
    dst->originalmatinverse = originalmatinverse;
    dst->collisiontype = collisiontype;
    dst->keys = keys;
    dst->color = color;
    dst->aabb = aabb;
    dst->recursiveaabbinvalidated = 1;
    if (recursive)
        kids.ForEach([&](TEntity* kid) {
            // Each child copy is made in the current world and then attached under dst with global
            // 0.
            if (TEntity* c = kid->Copy(1)) c->SetParent(dst, 0);
        });
    if (_hidden) dst->Hide();
    // A group from another world is not carried over.
    if (dst->world == world) dst->SetGroup(group, 0);
    dst->InvalidateRecursiveAABB();
    dst->CollisionCallback = CollisionCallback;
    dst->FreeCallback = FreeCallback;
    dst->UpdateMatrixCallback = UpdateMatrixCallback;
    dst->HideCallback = HideCallback;
    dst->ShowCallback = ShowCallback;
    dst->DrawCallback = DrawCallback;
    dst->MessageReceiveCallback = MessageReceiveCallback;
    dst->SetCallback(UpdateCallback, CALLBACK_UPDATE);
    dst->SetCallback(UpdatePhysicsCallback, CALLBACK_UPDATEPHYSICS);
}

void TEntity::SetWorld(TWorld* newWorld) {
    // Nothing changes for a null, same or freed world.
    if (!newWorld || newWorld == world || !newWorld->valid) return;
    // Leaves the old world's octree while world still names it.
    RemoveFromOctree();
    octreenodeupdatelink.Unlink();
    world = newWorld;
    newWorld->entities.AddFirst(link, this);
    // The callback and sound lists follow, or the old world would keep running them.
    if (updatelink.Linked()) newWorld->updateentities.AddFirst(updatelink, this);
    if (updatephysicslink.Linked())
        newWorld->updatephysicsentities.AddFirst(updatephysicslink, this);
    for (TEntityPart* p = parts_.get(); p; p = p->next_.get())
        p->SetWorld(*this, newWorld);
    // Joins the parent's group when the parent is in the same world, otherwise the new world's
    // root group.
    SetGroup(parent && parent->world == newWorld ? parent->group.get() : newWorld->root, 0);
    kids.ForEach([&](TEntity* kid) { kid->SetWorld(newWorld); });
    // The entity is re-placed in the octree last, after world, group and children are set.
    UpdateOctreeNode();
}

} // namespace vantor
