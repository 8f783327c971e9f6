// Picking vegetation through the world's segment pick: a hit on a tree's
// first level of detail, in world space and scaled by the instance, and no
// hit between trees.
#include "geometry/mesh.h"
#include "geometry/mesh_api.h"
#include "scene/pick.h"
#include "terrain/terrain_fixture.h"
#include "vegetation/quadtree.h"

namespace vantor::test {
namespace {

class VegetationPick : public TerrainTest {
  protected:
    // A 64 terrain with layer 3 a cube of side 1 (the model's first level).
    void SetUp() override {
        TerrainTest::SetUp();
        terrain_ = MakeTerrain(64);
        cube_ = CreateCube();
        cube_->Hide();
        TVegetationLayer& layer = terrain_->quadtree->layer[3];
        layer.vegetationobject.push_back({cube_->surfaces});
        layer.lodcount = 1;
        layer.aabb = *cube_->localaabb;
    }
    TTerrain* terrain_ = nullptr;
    TMesh* cube_ = nullptr;
};

TEST_F(VegetationPick, HitsATreeAndMissesBetweenTrees) {
    TQuadTree& tree = *terrain_->quadtree;
    TMat4 big = TMat4::FromUniformScale(2);
    big.tx = 10, big.ty = 2, big.tz = 5;
    tree.AddInstance(big, 3, 0);
    TMat4 small = TMat4::Identity();
    small.tx = -10, small.ty = 1, small.tz = 5;
    tree.AddInstance(small, 3, 0);
    // Along +X at height 2 through z = 5: the big cube's face at x = 9.
    Ref<TPick> pick = LinePick({0, 2, 5}, {20, 2, 5});
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->entity.get(), terrain_);
    EXPECT_EQ(pick->vegetationindex, 3);
    EXPECT_NEAR(pick->position.x, 9, 1e-3f);
    EXPECT_NEAR(pick->normal.x, -1, 1e-3f);
    EXPECT_TRUE(pick->surface);
    // Towards the small one from the other side: its face at x = -9.5.
    pick = LinePick({0, 1, 5}, {-20, 1, 5});
    ASSERT_TRUE(pick);
    EXPECT_NEAR(pick->position.x, -9.5f, 1e-3f);
    // Between them, above them and beside them: nothing.
    for (const auto& [a, b] : {std::pair<TVec3, TVec3>{{0, 2, -5}, {0, 2, 15}},
                               {{-20, 6, 5}, {20, 6, 5}},
                               {{-20, 1, 8}, {20, 1, 8}}})
        EXPECT_FALSE(LinePick(a, b)) << a.ToString() << " " << b.ToString();
}

TEST_F(VegetationPick, TheNearerOfGroundAndTreeWins) {
    TMat4 m = TMat4::FromUniformScale(2);
    m.tx = 10, m.ty = 2, m.tz = 5;
    terrain_->quadtree->AddInstance(m, 3, 0);
    // Down onto the cube: its top at y = 3 lies before the ground.
    Ref<TPick> pick = LinePick({10, 20, 5}, {10, -20, 5});
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->vegetationindex, 3);
    EXPECT_NEAR(pick->position.y, 3, 1e-3f);
    // Up from under the ground: the surface comes first.
    pick = LinePick({10, -20, 5}, {10, 20, 5});
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->vegetationindex, -1);
    EXPECT_NEAR(pick->position.y, 0, 1e-3f);
    // Beside it: the ground.
    pick = LinePick({0, 20, 5}, {0, -20, 5});
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->entity.get(), terrain_);
    EXPECT_EQ(pick->vegetationindex, -1);
}

} // namespace
} // namespace vantor::test
