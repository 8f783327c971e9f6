/*
 * Manages the parent-child tree: reparenting with a cycle check, 1-based child lookup, depth-first
 * search by the name key, and hiding and showing. Hidden state has two layers. _hidden is the
 * entity's own flag and Hidden() walks the ancestors, while HideUpdate and ShowUpdate carry
 * octree, group and callback effects down the subtree. Reparenting moves the renderable count and
 * recursive-box invalidation from the old parent chain to the new one.
 */
#include "scene/entity.h"

#include "scene/hierarchy_stamp.h"
#include "scene/world.h"

namespace vantor {

bool TEntity::IsAncestorOf(const TEntity* e) const {
    // An entity counts as its own ancestor, so parenting an entity to itself is refused as well.
    for (; e; e = e->parent)
        if (e == this) return true;
    return false;
}

void TEntity::SetParent(TEntity* newParent, int global) {
    // A cycle would make every walk up or down the hierarchy endless.
    if (newParent && (!newParent->valid || IsAncestorOf(newParent))) return;
    NoteHierarchyChange();
    const bool wasHidden = Hidden();
    // The subtree's renderable count is captured first so it can be subtracted from the old chain
    // and added to the new one.
    const int count = countrenderableentities;
    if (parent) {
        if (count) {
            parent->IncrementRenderableEntities(-count);
            parent->InvalidateRecursiveAABB();
        }
        parentLink.Unlink();
        // With global set, the locals are first rebased to world space, so the world pose survives
        // leaving the parent.
        if (global) LocalsFromMatrix(mat, nullptr);
    }
    model = nullptr;
    if (newParent) {
        if (global) LocalsFromMatrix(mat, newParent);
        parent = newParent;
        newParent->kids.AddLast(parentLink, this);
    } else {
        parent = nullptr;
    }
    // Rebuilds world matrices for the whole subtree from locals that are now relative to the new
    // parent.
    UpdateMatrix(1);
    if (parent && parent->Hidden()) {
        hierarchalhidestate = 1;
        HideUpdate();
    } else if (wasHidden && !_hidden) {
        // Out from under a hidden ancestor: visible again, callbacks included.
        ShowUpdate();
    }
    InvalidateRecursiveAABB();
    if (parent) {
        parent->InvalidateRecursiveAABB();
        if (count) parent->IncrementRenderableEntities(count);
    }
    UpdateOctreeNode();
}

TEntity* TEntity::GetChild(int index) const {
    if (index < 1 || index > kids.Count()) return nullptr;
    TLink<TEntity>* l = kids.First();
    // Takes index - 1 steps; for example, index 3 steps Next twice from the first kid.
    while (--index > 0)
        l = l->Next();
    return l->Value();
}

TEntity* TEntity::FindChild(const std::string& name) {
    // The search includes the entity itself and goes depth first in kid order.
    if (GetKey("name") == name) return this;
    for (TLink<TEntity>* l = kids.First(); l; l = l->Next())
        if (TEntity* found = l->Value()->FindChild(name)) return found;
    return nullptr;
}

void TEntity::Hide() {
    if (_hidden) return;
    _hidden = 1;
    NoteHierarchyChange();
    HideUpdate();
}

void TEntity::Show() {
    if (!_hidden) return;
    _hidden = 0;
    NoteHierarchyChange();
    UpdateOctreeNode();
    // Under a hidden ancestor the entity stays invisible until that one shows.
    if (!parent || !parent->Hidden()) ShowUpdate();
}

int TEntity::Hidden() const {
    for (const TEntity* e = this; e; e = e->parent)
        if (e->_hidden) return 1;
    return 0;
}

void TEntity::HideUpdate() {
    RemoveFromOctree();
    octreenodeupdatelink.Unlink();
    if (HideCallback) HideCallback(this);
    // Kids are marked as hidden through the hierarchy and updated whatever their own flags are.
    kids.ForEach([](TEntity* kid) {
        kid->hierarchalhidestate = 1;
        kid->HideUpdate();
    });
}

void TEntity::ShowUpdate() {
    if (ShowCallback) ShowCallback(this);
    hierarchalhidestate = 0;
    RefreshNode(0);
    kids.ForEach([](TEntity* kid) {
        // A kid hidden by its own flag stays hidden.
        if (!kid->_hidden) kid->ShowUpdate();
    });
    ClearQueries();
    RejoinGroup();
    UpdateOctreeNode();
}

} // namespace vantor
