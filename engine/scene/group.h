#pragma once
// TGroup: a second hierarchy beside parent and child. Every entity belongs to
// one group, which keeps its visible members in one list per class and a box
// over them, so that whole groups can be rejected and box queries by class
// stay cheap.
//
// Lifetime: a new group holds a reference to itself until Free(). Freeing
// hands its members to their world's root group, so no entity is left in a
// freed group; Ref<>s keep a freed group allocated with valid = 0.

#include "math/aabb.h"
#include "core/object.h"
#include "scene/entity.h"
#include "scene/list.h"

#include <map>
#include <vector>

namespace vantor {

class TCamera;
class TWorld;

class TGroup : public TObject {
  public:
    using TEntityFn = void (*)(TEntity* entity, void* data);

    // A subgroup of the current world's root group, moved under parent when given.
    static TGroup* Create(TGroup* parent = nullptr);
    ~TGroup() override;

    virtual void Free();
    virtual void Hide() { _hidden = 1; }
    virtual void Show() { _hidden = 0; }
    // True when this group or an ancestor is hidden.
    virtual int Hidden() const;
    // The deepest group, first in list order, whose box holds box; null
    // when this group's box does not.
    virtual TGroup* Find(const TAABB& box);
    // Refused (nothing happens) when parent is this group or one below it.
    virtual void SetGroup(TGroup* parent);
    // Links child at the front of the subgroups; its group field is left as it is.
    virtual void AddGroup(TGroup* child);
    virtual void Alter();
    // Recomputes the boxes of the altered groups below and including this one.
    virtual void UpdateAABB();
    virtual void ClearQueries();
    // Members of the class bits in classes (1 meshes, 2 emitters, 4 models, 16
    // terrains, 256 coronas, 512 spot lights, 8192 point lights, 16384
    // directional lights) that are visible and whose box meets box.
    virtual void ForEachEntityInAABBDo(const TAABB& box, TEntityFn fn, void* data, int classes);

    // The member list for an entity class, or null for classes that have none.
    TList<TEntity>* MemberList(int entityClass);
    bool IsAncestorOf(const TGroup* g) const;

    TAABB aabb;
    TGroup* group = nullptr;
    TLink<TGroup> grouplink;
    TList<TGroup> subgroups;
    int _hidden = 0;
    Ref<TObject> userdata;
    TList<TEntity> entities, renderableentities;
    TList<TEntity> meshes, emitters, models, bodies, terrains, bones, cameras, coronas, spotlights,
        pointlights, directionallights, listeners, pivots, meshlayers;
    std::vector<TEntity*> meshes_, models_;
    std::map<TCamera*, Ref<TObject>> query, activequery;
    int isRoot = 0;
    int AABBAltered = 0, entitycount = 0, renderableentitycount = 0, lightcount = 0, meshcount = 0,
        modelcount = 0;
    int valid = 1;
    int altered = 0;
    int id = 0, tempID = 0, groupID = 0;

  private:
    TGroup();
    // Members that widen the group's box.
    void AddMemberBoxes();

    TWorld* world_ = nullptr;
    bool selfref_ = false;
};

// Puts a new entity into its parent's group, or its world's root group.
void JoinDefaultGroup(TEntity* entity);

TGroup* CreateGroup(TGroup* parent = nullptr);
void SetGroupParent(TGroup* group, TGroup* parent);
TGroup* GetGroupParent(TGroup* group);
void FreeGroup(TGroup* group);
void HideGroup(TGroup* group);
void ShowGroup(TGroup* group);
int GroupHidden(TGroup* group);
// On the current world's root group, after its boxes are brought up to date.
void ForEachEntityInAABBDo(const TAABB& box, TGroup::TEntityFn fn, void* data, int classes);

} // namespace vantor
