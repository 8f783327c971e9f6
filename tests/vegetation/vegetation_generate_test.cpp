// Scattering over a terrain: counts by density, every instance within the
// height and slope limits and standing on the ground, nothing for a density
// of 0 or less.
#include "terrain/terrain_fixture.h"
#include "vegetation/quadtree.h"
#include "vegetation/vegetation_generate.h"

#include "platform/random.h"

#include <cmath>

namespace vantor::test {
namespace {

class VegetationGenerate : public TerrainTest {
  protected:
    // A 128 terrain, flat at height 0 on the left half, a ramp rising 1 per
    // unit over x = 0 ... 32 and a plateau of 32 beyond.
    TTerrain* Hill() {
        // The stored heights are x - 64 clamped to 0 ... 32 and divided by 100, against the middle
        // scale of 100. For example, x = 80 stores 0.16.
        TTerrain* t = MakeTerrain(128, {1, 100, 1});
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x)
                t->SetHeight(x, y, std::clamp(x - 64, 0, 32) / 100.0f);
        return t;
    }
};

// The terrain builds its own quadtree and points it back at itself. For a 128 terrain the root
// reaches 128 and its children are already leaves.
TEST_F(VegetationGenerate, TheTerrainMakesItsTree) {
    TTerrain* t = MakeTerrain(128);
    ASSERT_TRUE(t->quadtree);
    EXPECT_EQ(t->quadtree->terrain, t);
    EXPECT_FLOAT_EQ(t->quadtree->root->x1, 128);
    EXPECT_TRUE(t->quadtree->root->child[0]->IsLeaf());
}

TEST_F(VegetationGenerate, DensitySetsTheCount) {
    TTerrain* t = Hill();
    TVegetationLayer& layer = t->quadtree->layer[0];
    layer.density = 4;
    // A fixed seed makes the random placement repeatable.
    SeedRnd(3);
    // (2 × 64 / 4 + 1)² candidates, none off limits.
    EXPECT_EQ(GenerateVegetation(*t, 0, 0), 33 * 33);
    EXPECT_EQ(t->quadtree->InstanceCount(0), 33 * 33);
    for (const TMat4& m : t->quadtree->Instances(0)) {
        // Every instance stands on the ground. In mode 0, with no random scale or tilt set, the up
        // axis keeps length 1.
        EXPECT_NEAR(m.ty, t->GetElevation(m.tx, m.tz), 1e-4f);
        EXPECT_NEAR(m.J().Length(), 1, 1e-5f);
    }
}

// The slope limits are degrees and the height limits are world heights. mode is passed straight to
// GenerateVegetation.
struct LimitCase {
    const char* name;
    float minslope, maxslope, minheight, maxheight;
    int mode;
};

TEST_F(VegetationGenerate, NothingOutsideTheLimits) {
    const LimitCase cases[] = {
        {"flat_only", 0, 10, 0, 1000, 0},
        {"slopes_only", 30, 90, 0, 1000, 0},
        {"low_only", 0, 90, 0, 10, 0},
        {"high_only_on_the_normal", 0, 90, 20, 1000, 1},
    };
    // Each case gets a fresh terrain, freed at the end, so instances from earlier cases do not
    // count.
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        TTerrain* t = Hill();
        TVegetationLayer& layer = t->quadtree->layer[1];
        layer.density = 2, layer.randomscale = 0.5f, layer.randomtilt = 20;
        layer.minslope = c.minslope, layer.maxslope = c.maxslope;
        layer.minheight = c.minheight, layer.maxheight = c.maxheight;
        const int added = GenerateVegetation(*t, 1, c.mode);
        // A density of 2 gives (2 × 64 / 2 + 1)² = 65² candidates. Staying below that shows the
        // limits dropped some, and more than 100 shows they did not drop all.
        EXPECT_GT(added, 100);
        EXPECT_LT(added, 65 * 65);
        for (const TMat4& m : t->quadtree->Instances(1)) {
            EXPECT_GE(m.ty, c.minheight - 0.01f);
            EXPECT_LE(m.ty, c.maxheight);
            // The slope in degrees is 90 - asin(n.y). Flat ground (n.y = 1) gives 0, and the
            // 1-in-1 ramp (n.y ≈ 0.707) gives 45.
            const float slope = 90 - std::asin(t->CalcNormal(m.tx, m.tz).y) * 180 / 3.14159265f;
            EXPECT_GE(slope, c.minslope - 0.01f);
            EXPECT_LE(slope, c.maxslope + 0.01f);
            // A randomscale of 0.5 keeps the length of the up axis in 0.5 ... 1.5.
            const float k = m.J().Length();
            EXPECT_TRUE(k >= 0.5f - 1e-4f && k <= 1.5f + 1e-4f) << k;
        }
        t->Free();
    }
}

// In mode 1 the up axis follows the terrain normal.
TEST_F(VegetationGenerate, OnTheNormalInModeOne) {
    TTerrain* t = Hill();
    t->quadtree->layer[2].density = 4;
    GenerateVegetation(*t, 2, 1);
    int onramp = 0;
    for (const TMat4& m : t->quadtree->Instances(2)) {
        const TVec3 n = t->CalcNormal(m.tx, m.tz);
        EXPECT_NEAR(m.J().Normalize().Dot(n), 1, 1e-4f);
        // Normals with y below 0.9 lie on the ramp. More than 20 of them shows the check covered
        // tilted ground and not only flat ground.
        onramp += n.y < 0.9f;
    }
    EXPECT_GT(onramp, 20);
}

TEST_F(VegetationGenerate, NoDensityPlacesNothing) {
    TTerrain* t = Hill();
    // Zero, negative, NaN and vanishingly small densities all place nothing.
    for (float density : {0.f, -3.f, std::nanf(""), 1e-9f}) {
        t->quadtree->layer[0].density = density;
        EXPECT_EQ(GenerateVegetation(*t, 0, 0), 0) << density;
    }
    // Layer 40 is out of range and also adds nothing.
    EXPECT_EQ(GenerateVegetation(*t, 40, 0), 0);
    EXPECT_EQ(t->quadtree->InstanceCount(0), 0);
}

} // namespace
} // namespace vantor::test
