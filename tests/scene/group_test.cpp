// Groups: membership by class, hierarchy, freeing, lazy boxes and the box
// query by class.

#include "pick_fixture.h"

#include <set>

namespace vantor::test {
namespace {

class GroupTest : public SceneTest {
  protected:
    // The visitor is a capture-free lambda, so the set travels as the void* user data; using a set
    // makes visit order irrelevant.
    std::set<TEntity*> Query(const TAABB& box, int classes) {
        std::set<TEntity*> found;
        ForEachEntityInAABBDo(
            box, [](TEntity* e, void* d) { static_cast<std::set<TEntity*>*>(d)->insert(e); },
            &found, classes);
        return found;
    }
    // TList is only walked through ForEach here, so membership is checked with a full scan.
    static bool InList(TList<TEntity>& list, TEntity* e) {
        bool found = false;
        list.ForEach([&](TEntity* x) { found |= x == e; });
        return found;
    }
};

TEST_F(GroupTest, EntitiesJoinTheirClassListAndLeaveWhenFreedOrMoved) {
    TGroup* root = world->root;
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->isRoot, 1);
    TPivot* pivot = CreatePivot();
    TCamera* cam = CreateCamera();
    TPickMesh* mesh = MakeMesh({1, 2, 3});
    EXPECT_EQ(GetEntityGroup(pivot), root);
    // Every new entity joins the root group's list for its class.
    EXPECT_TRUE(InList(root->pivots, pivot));
    EXPECT_TRUE(InList(root->cameras, cam));
    EXPECT_TRUE(InList(root->meshes, mesh));

    TGroup* g = CreateGroup();
    EXPECT_EQ(GetGroupParent(g), root);
    SetEntityGroup(mesh, g);
    // Changing group removes the entity from the old group's class list.
    EXPECT_FALSE(InList(root->meshes, mesh));
    EXPECT_TRUE(InList(g->meshes, mesh));
    // A child created under the mesh follows it into its group.
    const Ref<TPivot> kid = CreatePivot(mesh);
    EXPECT_EQ(GetEntityGroup(kid), g);

    FreeEntity(kid);
    // kid is held by a handle, so the group pointer can still be read after the free; freeing
    // cleared it.
    EXPECT_EQ(kid->group.get(), nullptr);
    EXPECT_TRUE(g->pivots.Empty());
    FreeEntity(pivot);
    EXPECT_FALSE(InList(root->pivots, pivot));
}

TEST_F(GroupTest, HierarchyRefusesCyclesAndHidingReachesDescendants) {
    TGroup* a = CreateGroup();
    TGroup* b = CreateGroup(a);
    TGroup* c = CreateGroup(b);
    EXPECT_EQ(GetGroupParent(c), b);
    // c is a's grandchild, so this parent change is refused and a stays under the root.
    SetGroupParent(a, c);
    EXPECT_EQ(GetGroupParent(a), world->root);
    HideGroup(a);
    EXPECT_EQ(GroupHidden(c), 1);
    ShowGroup(a);
    EXPECT_EQ(GroupHidden(c), 0);
    SetGroupParent(c, a);
    EXPECT_EQ(GetGroupParent(c), a);
    // Moving c to a also removes it from b's subgroup list.
    EXPECT_EQ(b->subgroups.Count(), 0);
}

TEST_F(GroupTest, FreeingHandsMembersToTheRootEvenWhenHidden) {
    TGroup* outer = CreateGroup();
    Ref<TGroup> inner = CreateGroup(outer);
    TPickMesh* shown = MakeMesh({0, 0, 0});
    TPickMesh* hidden = MakeMesh({5, 0, 0});
    SetEntityGroup(shown, inner);
    SetEntityGroup(hidden, inner);
    HideEntity(hidden);
    FreeGroup(outer);
    // Freeing outer also frees its subgroup; the handle keeps inner readable.
    EXPECT_EQ(inner->valid, 0);
    EXPECT_EQ(GetEntityGroup(shown), world->root);
    EXPECT_TRUE(InList(world->root->meshes, shown));
    ShowEntity(hidden);
    // A hidden member is handed to the root as well and is found there once shown.
    EXPECT_EQ(GetEntityGroup(hidden), world->root);
    EXPECT_TRUE(InList(world->root->meshes, hidden));
    SetEntityGroup(shown, inner);
    // An invalid group is refused as a target, so shown stays in the root.
    EXPECT_EQ(GetEntityGroup(shown), world->root);
}

TEST_F(GroupTest, BoxFollowsAMemberThatMovesOut) {
    TGroup* g = CreateGroup();
    TPickMesh* m = MakeMesh({10, 0, 0});
    SetEntityGroup(m, g);
    // altered marks the group's box as stale; the UpdateAABB call on the root rebuilds it and
    // clears the flag.
    EXPECT_EQ(g->altered, 1);
    world->root->UpdateAABB();
    EXPECT_EQ(g->altered, 0);
    EXPECT_TRUE(g->aabb.Contains(m->aabb));
    EXPECT_EQ(g->Find(Cube({10, 0, 0}, 0.25f)), g);
    EXPECT_EQ(world->root->Find(Cube({10, 0, 0}, 0.25f)), nullptr); // a root's box is never built

    PositionEntity(m, {50, 0, 0});
    EXPECT_EQ(g->altered, 1);
    world->root->UpdateAABB();
    EXPECT_TRUE(g->aabb.Contains(m->aabb));
    // x0 of 49.5, not something below 10, shows the box was rebuilt from the member's new box
    // rather than grown to take it in.
    EXPECT_FLOAT_EQ(g->aabb.x0, 49.5f);
}

TEST_F(GroupTest, BoxQueryVisitsTheClassesAskedForAndSkipsHidden) {
    TPickMesh* near = MakeMesh({0, 0, 0});
    TPickMesh* far = MakeMesh({100, 0, 0});
    TGroup* g = CreateGroup();
    TPickMesh* grouped = MakeMesh({1, 0, 0});
    SetEntityGroup(grouped, g);
    // A pivot inside the box, which the mesh-only query below must leave out.
    CreatePivot();
    const TAABB box = Cube({0, 0, 0}, 5);
    // grouped is reached through its group's box, near through the root's list, and far is outside
    // the box.
    EXPECT_EQ(Query(box, CLASS_MESH), (std::set<TEntity*>{near, grouped}));
    EXPECT_TRUE(Query(box, CLASS_MODEL | CLASS_EMITTER).empty());
    EXPECT_EQ(Query(Cube({100, 0, 0}, 1), CLASS_MESH), std::set<TEntity*>{far});
    HideEntity(near);
    HideGroup(g);
    // A hidden entity and every member of a hidden group are both skipped.
    EXPECT_TRUE(Query(box, CLASS_MESH).empty());
}

} // namespace
} // namespace vantor::test
