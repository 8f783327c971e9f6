// Choosing the sectors to draw and their patch levels.
#include "terrain/terrain_fixture.h"

#include "terrain/terrain_batch.h"

namespace vantor::test {
namespace {

TAABB Box(float x0, float z0, float x1, float z1) {
    TAABB b;
    b.x0 = x0, b.z0 = z0, b.x1 = x1, b.z1 = z1, b.y0 = -1, b.y1 = 1;
    return b.Update();
}

TEST_F(TerrainTest, SectorsQueueByDistanceAtTheirLevels) {
    TTerrain* t = MakeTerrain(256); // 4 × 4 sectors of 64 units from -128
    t->LODDistance = 64;
    TTerrainBatch batch;
    // From the corner sector's centre: a row of sectors at 0, 64, 128, 192.
    DetermineVisibleSectors(*t, {-96, 0, -96}, Box(-128, -128, 128, -65), 7, batch);
    ASSERT_EQ(batch.Count(), 4);
    for (int n = 0; n < 4; ++n) {
        ASSERT_EQ(batch.levels[n].size(), 1u) << n;
        EXPECT_EQ(batch.levels[n][0], &t->Sector(n, 0));
        EXPECT_EQ(batch.levels[n][0]->renderTicks, 7);
        EXPECT_EQ(batch.offsets[n][0], -128 + 64 * n);
    }
    // Everything: sixteen sectors, the far ones at the last level, nearest first.
    DetermineVisibleSectors(*t, {-96, 0, -96}, Box(-1000, -1000, 1000, 1000), 8, batch);
    EXPECT_EQ(batch.Count(), 16);
    const auto& last = batch.levels[4];
    for (size_t i = 1; i < last.size(); ++i)
        EXPECT_LE(last[i - 1]->dist, last[i]->dist);
}

TEST_F(TerrainTest, SectorsAllHiddenOrCulledAreSkipped) {
    TTerrain* t = MakeTerrain(128);
    for (int y = 0; y < 64; ++y)
        for (int x = 64; x < 128; ++x)
            t->SetTileVisibility(x, y, 0, 0);
    TTerrainBatch batch;
    DetermineVisibleSectors(*t, {}, Box(-100, -100, 100, 100), 1, batch);
    EXPECT_EQ(batch.Count(), 3);
    auto westOnly = [](const TAABB& b, void*) { return b.x0 >= 0; };
    DetermineVisibleSectors(*t, {}, Box(-100, -100, 100, 100), 2, batch, westOnly);
    EXPECT_EQ(batch.Count(), 2);
}

} // namespace
} // namespace vantor::test
