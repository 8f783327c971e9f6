// The terrain as a body: its height field, its holes, and that drawing data,
// physics and queries name the same place for the same sample.
#include "terrain/terrain_fixture.h"

namespace vantor::test {
namespace {

TEST_F(TerrainTest, BallsRestOnTheHeightFieldAtItsElevation) {
    Collisions(1, 1, 1);
    TTerrain* t = MakeTerrain(64, {2, 10, 2});
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            SetTerrainHeight(t, x, y, 0.3f + 0.001f * x);
    const TVec3 p = SamplePoint(*t, 20.5f, 30.5f);
    const TVec3 q = SamplePoint(*t, 47.3f, 3.9f);
    EXPECT_NEAR(RayHeight(q.x, q.z), TerrainElevation(t, q.x, q.z), 1e-3f);
    TBody* ball = Ball({p.x, 8, p.z}, 0.5f);
    Run(180);
    const TVec3 at = ball->GetPosition(1);
    EXPECT_NEAR(at.y - 0.5f, TerrainElevation(t, at.x, at.z), 0.05f);
}

TEST_F(TerrainTest, BallOnAHiddenTileFallsThroughWhileOneBesideItRests) {
    Collisions(1, 1, 1);
    TTerrain* t = MakeTerrain();
    t->SetTileVisibility(40, 40, 0);
    const TVec3 hole = SamplePoint(*t, 40.5f, 40.5f);
    const TVec3 beside = SamplePoint(*t, 43.5f, 40.5f);
    TBody* falling = Ball({hole.x, 2, hole.z});
    TBody* resting = Ball({beside.x, 2, beside.z});
    Run(120);
    EXPECT_LT(falling->GetPosition(1).y, -1);
    EXPECT_NEAR(resting->GetPosition(1).y, 0.2f, 0.02f);
}

TEST_F(TerrainTest, BumpStrokeAndHoleAtOneSampleMeetAtOneWorldPoint) {
    Collisions(1, 1, 1);
    TTerrain* t = MakeTerrain(128, {1.5f, 20, 1.5f});
    t->SetMetersPerTile(2); // cells of 3 units
    const int x = 90, y = 17;
    SetTerrainHeight(t, x, y, 0.25f);
    BlendTerrainTexture(t, x, y, 1, 3);
    t->SetTileVisibility(x, y, 0);
    const TVec3 p = SamplePoint(*t, x, y);
    const float cell = 3;
    // Queries.
    EXPECT_NEAR(TerrainElevation(t, p.x, p.z), 5, 1e-3f);
    const TGridPoint g = t->Grid(p.x + 0.1f, p.z + 0.1f);
    EXPECT_EQ(t->GetAlpha(g.x, g.z, 3), 1);
    EXPECT_EQ(t->GetVisibilityAtPoint(p.x + cell * 0.9f, p.z + cell * 0.9f), 0);
    EXPECT_EQ(t->GetVisibilityAtPoint(p.x - cell * 0.1f, p.z + cell * 0.5f), 1);
    EXPECT_EQ(t->GetVisibilityAtPoint(p.x + cell * 1.1f, p.z + cell * 0.5f), 1);
    // Physics: rays see every triangle, the bump's top where the query has it.
    EXPECT_NEAR(RayHeight(p.x, p.z), 5, 1e-3f);
    EXPECT_NEAR(RayHeight(p.x + cell, p.z + cell), 0, 1e-3f);
    // The hole drops a ball that lands in its cell.
    TBody* ball = Ball({p.x + cell * 0.6f, 8, p.z + cell * 0.6f});
    Run(150);
    EXPECT_LT(ball->GetPosition(1).y, -1);
}

TEST_F(TerrainTest, FreeingTheTerrainLeavesItsListsAndPhysics) {
    TTerrain* t = MakeTerrain();
    EXPECT_EQ(world->terrains.Count(), 1);
    t->Free();
    EXPECT_EQ(world->terrains.Count(), 0);
    EXPECT_EQ(RayHeight(0, 0), -1000);
}

} // namespace
} // namespace vantor::test
