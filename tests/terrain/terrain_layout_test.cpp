// The terrain's layout follows meterspertile when it changes after creation:
// its span, its sectors, elevation queries and the height field agree.
#include "terrain/terrain_fixture.h"

#include <cmath>
#include <limits>

namespace vantor::test {
namespace {

// A 1024 terrain has 16 × 16 sectors of 64 samples. Half its span is 512 × meterspertile × scalex;
// for example, 1024 × 2 × 1.5 / 2 = 1536.
TEST_F(TerrainTest, SpacingSetAfterCreationLaysTheTerrainOutAnew) {
    Collisions(1, 1, 1);
    struct Case {
        float meterspertile, scalex, half;
    };
    for (const Case& c :
         {Case{1, 1, 512}, Case{2, 1, 1024}, Case{0.5f, 1, 256}, Case{2, 1.5f, 1536}}) {
        SCOPED_TRACE(c.meterspertile);
        SCOPED_TRACE(c.scalex);
        TTerrain* t = MakeTerrain(1024, {c.scalex, 10, c.scalex});
        t->SetMetersPerTile(c.meterspertile);
        // The size and the sector size are unscaled, so they follow the spacing but not scalex.
        EXPECT_EQ(t->size, 1024 * c.meterspertile);
        EXPECT_EQ(t->sectorsize, 64 * c.meterspertile);
        EXPECT_EQ(t->Sector(0, 0).aabb.x0, -c.half);
        EXPECT_EQ(t->Sector(0, 0).aabb.z0, -c.half);
        EXPECT_EQ(t->Sector(15, 15).aabb.x1, c.half);
        EXPECT_EQ(t->Sector(15, 15).aabb.z1, c.half);
        // A plateau 4 high around sample (700, 300), in sector (10, 4).
        for (int y = 290; y <= 310; ++y)
            for (int x = 690; x <= 710; ++x)
                SetTerrainHeight(t, x, y, 0.4f);
        // The plateau's 0.4 times the y-scale of 10 puts its top at height 4.
        const TVec3 p = SamplePoint(*t, 700.5f, 300.5f);
        EXPECT_NEAR(TerrainElevation(t, p.x, p.z), 4, 1e-3f);
        EXPECT_NEAR(RayHeight(p.x, p.z), 4, 1e-3f);
        TSector* found[4] = {};
        // 700 / 64 and 300 / 64 round down to sector (10, 4).
        ASSERT_EQ(t->GetSectorAtPoints(700, 300, found), 1);
        const TAABB& box = found[0]->aabb;
        EXPECT_EQ(found[0], &t->Sector(10, 4));
        EXPECT_TRUE(p.x > box.x0 && p.x < box.x1 && p.z > box.z0 && p.z < box.z1);
        EXPECT_NEAR(box.y1, 4, 1e-3f);
        const TVec3 centre = found[0]->center;
        // The centre is unscaled, so it is multiplied by scalex before comparing with the world
        // box.
        EXPECT_NEAR(centre.x * c.scalex, (box.x0 + box.x1) / 2, 1e-3f);
        TBody* ball = Ball({p.x, 6, p.z});
        Run(90);
        // A ball of radius 0.2 rests with its centre at 4 + 0.2.
        EXPECT_NEAR(ball->GetPosition(1).y, 4.2f, 0.02f);
        // A copy is laid out for its spacing as well.
        auto* copy = static_cast<TTerrain*>(t->Copy(0));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->meterspertile, c.meterspertile);
        EXPECT_EQ(copy->Sector(0, 0).aabb.x0, -c.half);
        EXPECT_EQ(copy->Sector(10, 4).center.x, found[0]->center.x);
        // The world is cleared and fetched again, so that each case starts alone.
        ClearWorld();
        world = CurrentWorld();
    }
}

// Starts from spacing 2. After each bad value, the size must stay 128 × 2 = 256 and the first
// sector must still begin at −128.
TEST_F(TerrainTest, SpacingThatIsNotPositiveAndFiniteIsIgnored) {
    TTerrain* t = MakeTerrain(128);
    t->SetMetersPerTile(2);
    for (float bad : {0.f, -1.f, std::numeric_limits<float>::quiet_NaN(),
                      std::numeric_limits<float>::infinity()}) {
        t->SetMetersPerTile(bad);
        EXPECT_EQ(t->meterspertile, 2);
        EXPECT_EQ(t->size, 256);
        EXPECT_EQ(t->Sector(0, 0).aabb.x0, -128);
    }
}

} // namespace
} // namespace vantor::test
