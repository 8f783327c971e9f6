/*
 * Keeps an entity's bounding boxes and octree placement current. The entity's own box is its local
 * box transformed by the world matrix, or a point at its position when it has no local box. A
 * change marks the recursive box stale up the parent chain, and only the root is queued for octree
 * reinsertion through the world's update list. countrenderableentities is summed up the chain, and
 * the recursive box is rebuilt lazily only through children that hold renderables.
 */
#include "scene/entity.h"

#include "scene/octree.h"
#include "scene/world.h"

namespace vantor {

void TEntity::UpdateAABB() {
    if (localaabb) {
        localaabb->TForm(&mat, nullptr, &aabb);
    } else {
        // With no local box, the entity gets a zero-size box at its world position.
        aabb = TAABB();
        aabb.x0 = aabb.x1 = aabb.cx = mat.tx;
        aabb.y0 = aabb.y1 = aabb.cy = mat.ty;
        aabb.z0 = aabb.z1 = aabb.cz = mat.tz;
    }
    UpdateOctreeNode();
    InvalidateRecursiveAABB();
}

void TEntity::InvalidateRecursiveAABB() {
    // Stops at an entity already marked stale, since its ancestors were marked when it was.
    if (recursiveaabbinvalidated) return;
    recursiveaabbinvalidated = 1;
    if (parent)
        parent->InvalidateRecursiveAABB();
    else
        UpdateOctreeNode();
}

void TEntity::UpdateRecursiveAABB(int force) {
    if (recursiveaabbinvalidated || force) {
        recursiveaabbinvalidated = 0;
        recursiveaabb = aabb;
        for (TLink<TEntity>* l = kids.First(); l; l = l->Next())
            if (l->Value()->countrenderableentities) l->Value()->UpdateRecursiveAABB(force);
        recursiveaabb.Update();
    }
    if (countrenderableentities && parent) parent->recursiveaabb.Add(recursiveaabb);
}

void TEntity::IncrementRenderableEntities(int n) {
    if (n == 0) return;
    const int old = countrenderableentities;
    countrenderableentities += n;
    if (parent)
        parent->IncrementRenderableEntities(n);
    else if ((old == 0) != (countrenderableentities == 0))
        UpdateOctreeNode();
}

void TEntity::UpdateOctreeNode() {
    // Only unhidden root entities sit in the octree; a child or hidden entity is taken out and
    // dequeued.
    if (parent || _hidden) {
        RemoveFromOctree();
        octreenodeupdatelink.Unlink();
        return;
    }
    if (world && valid && !octreenodeupdatelink.Linked())
        world->octreeupdatelist.AddLast(octreenodeupdatelink, this);
}

void TEntity::RemoveFromOctree() {
    if (octreenode) octreenode->RemoveEntity(this);
}

} // namespace vantor
