// Octree membership as entities move, hide, reparent and are freed, and the
// guards against small worlds, bad view ranges and non-finite positions.

#include "scene_fixture.h"

#include <cmath>
#include <limits>
#include <set>

namespace vantor::test {
namespace {

// Fixture helpers. InBox runs UpdateOctree first, so that moves made since the last update are
// placed before the search. It gathers hits into a set, so the checks ignore visit order and
// duplicates.
class OctreeTest : public SceneTest {
  protected:
    std::set<TEntity*> InBox(const TAABB& box) {
        world->UpdateOctree();
        std::set<TEntity*> found;
        world->octree->ForEachEntityInAABBDo(
            box, [](TEntity* e, void* data) { static_cast<std::set<TEntity*>*>(data)->insert(e); },
            &found);
        return found;
    }
    // The corners are set first, then Update finishes the box and its result is returned.
    static TAABB Box(float x0, float y0, float z0, float x1, float y1, float z1) {
        TAABB b;
        b.x0 = x0, b.y0 = y0, b.z0 = z0, b.x1 = x1, b.y1 = y1, b.z1 = z1;
        return b.Update();
    }
};

TEST_F(OctreeTest, SmallEntityReachesA32UnitLeafAndStraddlerStaysInRoot) {
    // The default tree is seven levels deep. A level-6 leaf of width 32 means a root six halvings
    // up, 32 × 2^6 = 2048 wide.
    EXPECT_EQ(world->octree->iterations, 7);
    TBlock* small = new TBlock();
    PositionEntity(small, {100, 100, 100});
    // This block is never positioned and is expected in the root itself rather than in any child;
    // both blocks count in totalentities.
    TBlock* straddler = new TBlock();
    world->UpdateOctree();
    ASSERT_NE(small->octreenode, nullptr);
    EXPECT_EQ(small->octreenode->level, 6);
    EXPECT_TRUE(small->octreenode->isleaf);
    EXPECT_FLOAT_EQ(small->octreenode->aabb.w, 32);
    EXPECT_EQ(straddler->octreenode, world->octree.get());
    EXPECT_EQ(world->octree->totalentities, 2);
}

TEST_F(OctreeTest, MembershipFollowsMovesHidingReparentingAndFreeing) {
    TBlock* e = new TBlock();
    PositionEntity(e, {100, 100, 100});
    EXPECT_EQ(InBox(Box(90, 90, 90, 110, 110, 110)), std::set<TEntity*>{e});
    PositionEntity(e, {-300, 5, 5});
    EXPECT_TRUE(InBox(Box(90, 90, 90, 110, 110, 110)).empty());
    EXPECT_EQ(InBox(Box(-301, 4, 4, -299, 6, 6)), std::set<TEntity*>{e});

    // Hiding takes the entity out at once, without waiting for UpdateOctree. Showing puts it back
    // for the next search.
    HideEntity(e);
    EXPECT_EQ(e->octreenode, nullptr);
    EXPECT_TRUE(InBox(Box(-400, -100, -100, 0, 100, 100)).empty());
    ShowEntity(e);
    EXPECT_EQ(InBox(Box(-400, -100, -100, 0, 100, 100)), std::set<TEntity*>{e});

    // A pivot without content never enters; a renderable child brings it in,
    // under the pivot's own box grown by the child's.
    TPivot* holder = CreatePivot();
    PositionEntity(holder, {500, 0, 0});
    world->UpdateOctree();
    EXPECT_EQ(holder->octreenode, nullptr);
    // With flag 0 the child keeps its local offset, so it lands at 500 - 300 = 200 on x. It leaves
    // the octree, and the search near x = 200 finds only the pivot, which now counts one
    // renderable.
    EntityParent(e, holder, 0);
    EXPECT_EQ(e->octreenode, nullptr);
    EXPECT_EQ(InBox(Box(199, 4, 4, 201, 6, 6)), std::set<TEntity*>{holder});
    EXPECT_EQ(holder->countrenderableentities, 1);

    // Unparenting with flag 1 keeps the global place. The count drops to 0 and the entity is found
    // on its own again, while the pivot, once more without content, drops out.
    EntityParent(e, nullptr, 1);
    EXPECT_EQ(holder->countrenderableentities, 0);
    EXPECT_EQ(InBox(Box(-1000, -1000, -1000, 1000, 1000, 1000)), std::set<TEntity*>{e});
    EXPECT_EQ(holder->octreenode, nullptr);

    FreeEntity(e);
    EXPECT_TRUE(InBox(Box(-1000, -1000, -1000, 1000, 1000, 1000)).empty());
    EXPECT_EQ(world->octree->totalentities, 0);
}

TEST_F(OctreeTest, SmallWorldsStillHaveLeaves) {
    // For world sizes 1, 16 and 40, a zero-size box at a quarter of the size on each axis must
    // still end in a leaf rather than an inner node.
    for (float size : {1.0f, 16.0f, 40.0f}) {
        SetWorldSize(Vec3(size));
        TBlock* e = new TBlock(0.0f); // a point box
        PositionEntity(e, Vec3(size / 4));
        world->UpdateOctree();
        ASSERT_NE(e->octreenode, nullptr);
        EXPECT_TRUE(e->octreenode->isleaf) << size;
        FreeEntity(e);
    }
    // A zero extent and a NaN size are both ignored, so 40, the last size set in the loop, stays.
    SetWorldSize({0, 5, 5});
    SetWorldSize(Vec3(std::nanf("")));
    EXPECT_EQ(world->size, Vec3(40));
}

TEST_F(OctreeTest, ViewRangeOutsideTheListsIsIgnored) {
    TBlock* e = new TBlock();
    PositionEntity(e, {100, 100, 100});
    // Ranges 7 and -1 lie outside the lists and leave the view distance at 1.
    EntityViewRange(e, 7);
    EntityViewRange(e, -1);
    EXPECT_EQ(e->viewdistance, 1);
    EntityViewRange(e, 4);
    // Range 4 is for ray casts only.
    EXPECT_TRUE(InBox(Box(90, 90, 90, 110, 110, 110)).empty());
    // The ray runs along z through the block at x = 100, y = 100 and gives one callback. The
    // node's count for range 4 shows the entity is still stored there.
    int hits = 0;
    world->octree->Raycast(
        {100, 100, 0}, {100, 100, 200},
        [](TEntity*, void* data) { return ++*static_cast<int*>(data), 1; }, &hits);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(e->octreenode->countentities[4], 1);
}

TEST_F(OctreeTest, NonFinitePositionsStayInTheRootAndMatchNoQuery) {
    // Each NaN or infinite position leaves the entity in the root, where even a box covering ±1024
    // returns only the finite block. A finite move afterwards makes it searchable again, and both
    // entities stay counted throughout.
    TBlock* e = new TBlock();
    TBlock* other = new TBlock();
    PositionEntity(other, {100, 100, 100});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const TVec3& p : {TVec3{nan, 0, 0}, TVec3{inf, 0, 0}, TVec3{0, -inf, nan}}) {
        PositionEntity(e, p);
        EXPECT_EQ(InBox(Box(-1024, -1024, -1024, 1024, 1024, 1024)), std::set<TEntity*>{other});
        EXPECT_EQ(e->octreenode, world->octree.get());
    }
    PositionEntity(e, {-100, -100, -100});
    EXPECT_EQ(InBox(Box(-101, -101, -101, -99, -99, -99)), std::set<TEntity*>{e});
    EXPECT_EQ(world->octree->totalentities, 2);
}

} // namespace
} // namespace vantor::test
