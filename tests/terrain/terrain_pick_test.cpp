// Picks find the terrain's surface where its queries put it, through any
// spacing, scale and position, and pass through its holes.
#include "scene/pick.h"
#include "terrain/terrain_fixture.h"

#include <cmath>

namespace vantor::test {
namespace {

int RejectAll(TEntity*) {
    return 0;
}

TEST_F(TerrainTest, PicksMeetTheSurfaceAtItsElevation) {
    struct TCase {
        float meterspertile;
        TVec3 scale, position;
    };
    for (const TCase c : {TCase{1, {1, 10, 1}, {0, 0, 0}}, TCase{2, {1.5f, 20, 1.5f}, {0, 0, 0}},
                          TCase{1, {1, 10, 1}, {10, 5, -20}}}) {
        TTerrain* t = MakeTerrain(64, c.scale);
        t->SetMetersPerTile(c.meterspertile);
        t->SetPosition(c.position);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                SetTerrainHeight(t, x, y, 0.2f + 0.3f * std::sin(0.2f * x) * std::cos(0.15f * y));
        // At samples, where the bilinear elevation and the triangles agree.
        for (const float gx : {5.f, 20.f, 50.f}) {
            const TVec3 p = SamplePoint(*t, gx, 33).Plus(c.position);
            Ref<TPick> pick = LinePick({p.x, 100, p.z}, {p.x, -100, p.z});
            ASSERT_TRUE(pick) << c.meterspertile << " at " << gx;
            EXPECT_EQ(pick->entity.get(), t);
            EXPECT_EQ(pick->surface, nullptr);
            EXPECT_EQ(pick->triangle, -1);
            EXPECT_NEAR(pick->y, TerrainElevation(t, p.x, p.z), 1e-3f);
            EXPECT_GT(pick->ny, 0.3f);
        }
        t->Free();
    }
}

TEST_F(TerrainTest, PicksPassThroughHolesAndHonourFiltersAndTypes) {
    TTerrain* t = MakeTerrain();
    SetTerrainHeight(t, 50, 30, 0.5f); // a peak beyond the hole
    t->SetTileVisibility(30, 30, 0);
    const TVec3 hole = SamplePoint(*t, 30.5f, 30.5f);
    EXPECT_FALSE(LinePick({hole.x, 5, hole.z}, {hole.x, -5, hole.z}));
    // A slanting pick through the hole goes on to the peak.
    const TVec3 peak = SamplePoint(*t, 50, 30.5f);
    Ref<TPick> pick = LinePick({hole.x - 1, 0.5f, hole.z}, {peak.x + 5, -0.5f, peak.z});
    ASSERT_TRUE(pick);
    EXPECT_GT(pick->x, hole.x + 5);
    // A point beside the hole is solid.
    const TVec3 beside = SamplePoint(*t, 33.5f, 30.5f);
    EXPECT_TRUE(LinePick({beside.x, 5, beside.z}, {beside.x, -5, beside.z}));
    EXPECT_FALSE(LinePick({beside.x, 5, beside.z}, {beside.x, -5, beside.z}, 0, 0, RejectAll));
    EXPECT_FALSE(LinePick({beside.x, 5, beside.z}, {beside.x, -5, beside.z}, 0, 7));
}

} // namespace
} // namespace vantor::test
