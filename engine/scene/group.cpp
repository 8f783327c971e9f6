/*
 * Groups form a tree of spatial buckets. Each TGroup holds per-class lists of member entities, its
 * subgroups, and an aabb that UpdateAABB rebuilds only where altered was set. Entities join the
 * list for their class through their grouplink, and moving an entity marks its group altered when
 * the box leaves the group's box or sat on its edge. A group holds a reference to itself from
 * creation until Free, which frees subgroups, hands members to the world root and drops that hold.
 * Public functions pass groups through Live, so freed groups act as null.
 */
#include "scene/group.h"

#include "scene/world.h"
#include "scene/world_api.h"

#include <utility>

namespace vantor {

namespace {

// Beyond any world, so that the first member sets every bound.
constexpr float kEmptyBound = 8388610;

// Same gate as for entities: a null or freed group becomes null.
TGroup* Live(TGroup* g) {
    return g && g->valid ? g : nullptr;
}

} // namespace

TGroup::TGroup() {
    // The hold on the group on behalf of its hierarchy, dropped by Free().
    AddRef();
    selfref_ = true;
}

TGroup::~TGroup() {
    // Only reached after Free(), which frees the subgroups; a subgroup must
    // still never point at a dead parent.
    subgroups.ForEach([](TGroup* sub) { sub->group = nullptr; });
}

TGroup* TGroup::Create(TGroup* parent) {
    auto* g = new TGroup();
    TWorld* w = CurrentWorld();
    // Joins the current world's root first, then moves under parent when one is given and live.
    if (w && w->valid && w->root) g->SetGroup(w->root);
    if (Live(parent)) g->SetGroup(parent);
    return g;
}

void TGroup::Free() {
    if (!valid) return;
    // A local reference so the Release at the end cannot delete the group while Free is still
    // running.
    const Ref<TGroup> keep(this);
    subgroups.ForEach([](TGroup* sub) { sub->Free(); });
    TList<TEntity>* lists[] = {&entities,
                               &renderableentities,
                               &meshes,
                               &emitters,
                               &models,
                               &bodies,
                               &terrains,
                               &bones,
                               &cameras,
                               &coronas,
                               &spotlights,
                               &pointlights,
                               &directionallights,
                               &listeners,
                               &pivots,
                               &meshlayers};
    for (TList<TEntity>* list : lists) {
        list->ForEach([&](TEntity* e) {
            TGroup* root = e->world ? e->world->root : nullptr;
            // Members move to their world's root; when this group is the root or a member has no
            // world, the member is only unlinked by the Clear below.
            if (root && root != this) e->SetGroup(root, 0);
        });
        list->Clear();
    }
    subgroups.Clear();
    grouplink.Unlink();
    group = nullptr;
    userdata = nullptr;
    ClearQueries();
    meshes_.clear();
    models_.clear();
    valid = 0;
    // Drops the self hold at most once.
    if (std::exchange(selfref_, false)) Release();
}

int TGroup::Hidden() const {
    for (const TGroup* g = this; g; g = g->group)
        if (g->_hidden) return 1;
    return 0;
}

TGroup* TGroup::Find(const TAABB& box) {
    // Returns the deepest group whose box contains box, trying subgroups in list order; null when
    // this group's own box does not contain it.
    if (!aabb.Contains(box)) return nullptr;
    for (TLink<TGroup>* l = subgroups.First(); l; l = l->Next())
        if (TGroup* found = l->Value()->Find(box)) return found;
    return this;
}

bool TGroup::IsAncestorOf(const TGroup* g) const {
    for (; g; g = g->group)
        if (g == this) return true;
    return false;
}

void TGroup::SetGroup(TGroup* parent) {
    // Checked before the cycle test, so setting the same parent again does nothing.
    if (parent == group) return;
    // A cycle would make every walk over the groups endless.
    if (parent && (!parent->valid || IsAncestorOf(parent))) return;
    grouplink.Unlink();
    group = parent;
    if (parent) parent->subgroups.AddFirst(grouplink, this);
}

void TGroup::AddGroup(TGroup* child) {
    // Refused for a freed child, or when child is this group or one of its ancestors.
    if (!Live(child) || child->IsAncestorOf(this)) return;
    subgroups.AddFirst(child->grouplink, child);
}

void TGroup::Alter() {
    // Marks this group and every ancestor, so UpdateAABB, recursing from the root, reaches it.
    for (TGroup* g = this; g; g = g->group)
        g->altered = 1;
}

void TGroup::UpdateAABB() {
    // Children go first, so a child whose box grew can mark this group altered before the flag is
    // checked below.
    subgroups.ForEach([](TGroup* sub) { sub->UpdateAABB(); });
    // The root's box is never rebuilt.
    if (isRoot || !altered) return;
    altered = 0;
    if (TWorld* w = CurrentWorld()) ++w->UpdatedGroups;
    const bool wasOnEdge = group && aabb.IsOnEdge(group->aabb);
    // Bounds are reset to an inverted box beyond any world, so the first Add sets every bound.
    aabb.x0 = aabb.y0 = aabb.z0 = kEmptyBound;
    aabb.x1 = aabb.y1 = aabb.z1 = -kEmptyBound;
    subgroups.ForEach([&](TGroup* sub) { aabb.Add(sub->aabb); });
    AddMemberBoxes();
    aabb.Update();
    // The parent is marked when this box now sticks out of it, or when it touched the parent's
    // edge and may have moved inward.
    if (group && (wasOnEdge || !group->aabb.Contains(aabb))) group->altered = 1;
}

void TGroup::AddMemberBoxes() {
    // Bones, cameras, pivots, listeners, directional lights and terrains are
    // everywhere or nowhere: they would only blur the box.
    for (TList<TEntity>* list :
         {&models, &meshes, &emitters, &spotlights, &pointlights, &bodies, &coronas})
        list->ForEach([&](TEntity* e) { aabb.Add(e->aabb); });
}

void TGroup::ClearQueries() {
    query.clear();
    activequery.clear();
}

void TGroup::ForEachEntityInAABBDo(const TAABB& box, TEntityFn fn, void* data, int classes) {
    // A group hidden by its own flag skips its whole subtree.
    if (_hidden || !fn) return;
    // Only these eight classes are visited; bodies, bones, cameras and the rest never reach fn,
    // even with their bits set.
    for (int bit : {CLASS_MESH, CLASS_EMITTER, CLASS_MODEL, CLASS_TERRAIN, CLASS_CORONA,
                    CLASS_SPOTLIGHT, CLASS_POINTLIGHT, CLASS_DIRECTIONALLIGHT}) {
        if (!(classes & bit)) continue;
        MemberList(bit)->ForEach([&](TEntity* e) {
            if (e->valid && !e->Hidden() && e->aabb.IntersectsAABB(box)) fn(e, data);
        });
    }
    subgroups.ForEach([&](TGroup* sub) {
        // Subgroups whose box misses the query box are skipped along with everything under them.
        if (sub->aabb.IntersectsAABB(box)) sub->ForEachEntityInAABBDo(box, fn, data, classes);
    });
}

TList<TEntity>* TGroup::MemberList(int entityClass) {
    // Bodies and controllers share one list; classes without a list give null, so such entities
    // join no group list.
    switch (entityClass) {
    case CLASS_MESH:
        return &meshes;
    case CLASS_EMITTER:
        return &emitters;
    case CLASS_MODEL:
        return &models;
    case CLASS_BODY:
    case CLASS_CONTROLLER:
        return &bodies;
    case CLASS_TERRAIN:
        return &terrains;
    case CLASS_BONE:
        return &bones;
    case CLASS_CAMERA:
        return &cameras;
    case CLASS_CORONA:
        return &coronas;
    case CLASS_SPOTLIGHT:
        return &spotlights;
    case CLASS_POINTLIGHT:
        return &pointlights;
    case CLASS_DIRECTIONALLIGHT:
        return &directionallights;
    case CLASS_LISTENER:
        return &listeners;
    case CLASS_PIVOT:
        return &pivots;
    default:
        return nullptr;
    }
}

// --- The entity side of membership.

void TEntity::AddToGroup(TGroup* g) {
    if (TList<TEntity>* list = g->MemberList(GetClass())) list->AddFirst(grouplink, this);
}

void TEntity::SetGroup(TGroup* g, int recursive) {
    // A freed group is refused outright.
    if (g && !g->valid) return;
    // With null, the entity leaves its list first; if its group was already null, nothing else
    // happens.
    if (!g) RemoveFromGroup();
    if (g == group) return;
    TGroup* old = group;
    RemoveFromGroup();
    // The old group is rebuilt only if the entity's box touched its edge, and the root is never
    // marked.
    if (old && !old->isRoot && aabb.IsOnEdge(old->aabb)) old->altered = 1;
    group = g;
    // A hidden entity records the group but joins no list; RejoinGroup adds it when it is shown.
    if (g && !Hidden()) {
        AddToGroup(g);
        if (!g->aabb.Contains(aabb)) g->altered = 1;
    }
    RecurseKids<TGroup*>(recursive, &TEntity::SetGroup, g);
}

void TEntity::RejoinGroup() {
    if (!group || grouplink.Linked()) return;
    // A group freed while the entity was hidden hands it to the world's root.
    if (!group->valid) {
        group = world ? world->root : nullptr;
        if (!group) return;
    }
    AddToGroup(group);
    if (!group->aabb.Contains(aabb)) group->altered = 1;
}

void TEntity::NoteGroupBox(bool wasOnEdge) {
    if (group && (wasOnEdge || !group->aabb.Contains(aabb))) group->altered = 1;
}

bool TEntity::OnGroupEdge() const {
    return group && aabb.IsOnEdge(group->aabb);
}

void JoinDefaultGroup(TEntity* e) {
    if (!e || !e->valid || !e->world) return;
    TEntity* p = e->parent;
    // A parent in the same world that has a group passes that group on; otherwise the world root
    // is used.
    e->SetGroup(p && p->world == e->world && p->group ? p->group.get() : e->world->root, 0);
}

// --- Public functions.

TGroup* CreateGroup(TGroup* parent) {
    return TGroup::Create(parent);
}

void SetGroupParent(TGroup* group, TGroup* parent) {
    // A null or freed parent detaches the group from any parent.
    if (Live(group)) group->SetGroup(Live(parent));
}

TGroup* GetGroupParent(TGroup* group) {
    return Live(group) ? group->group : nullptr;
}

void FreeGroup(TGroup* group) {
    if (Live(group)) group->Free();
}

void HideGroup(TGroup* group) {
    if (Live(group)) group->Hide();
}

void ShowGroup(TGroup* group) {
    if (Live(group)) group->Show();
}

int GroupHidden(TGroup* group) {
    return Live(group) ? group->Hidden() : 0;
}

void ForEachEntityInAABBDo(const TAABB& box, TGroup::TEntityFn fn, void* data, int classes) {
    TWorld* w = CurrentWorld();
    if (!w || !w->valid || !w->root) return;
    // Stale boxes would hide members that moved out of them.
    w->root->UpdateAABB();
    w->root->ForEachEntityInAABBDo(box, fn, data, classes);
}

} // namespace vantor
