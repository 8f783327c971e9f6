// Vegetation in a camera pass: each level of detail's instances drawn with
// instanced calls, counted in the render statistics, and nothing when the
// render mask leaves vegetation out.
#include "geometry/mesh.h"
#include "geometry/mesh_api.h"
#include "render/lighting_fixture.h"
#include "render/render_world.h"
#include "render/shader.h"
#include "terrain/terrain_api.h"
#include "vegetation/quadtree.h"
#include "vegetation/vegetation_draw.h"

namespace vantor::test {
namespace {

class VegetationDrawGLTest : public LightingGLTest {
  protected:
    void SetUp() override {
        LightingGLTest::SetUp();
        terrain = CreateTerrain(64);
        ASSERT_NE(terrain, nullptr);
        cube = CreateCube();
        HideEntity(cube);
        // Two levels of detail 40 units apart, both the cube.
        TVegetationLayer& layer = terrain->quadtree->layer[0];
        layer.vegetationobject.assign(2, {cube->surfaces});
        layer.lodcount = 2;
        layer.lodDistance = 40;
        layer.aabb = *cube->localaabb;
        // 5 × 5 cubes 20 units below the camera (level 0), 5 × 5 on the
        // ground 60 below (level 1).
        for (int i = 0; i < 25; ++i) {
            const float x = float(i % 5 - 2) * 4, z = float(i / 5 - 2) * 4;
            terrain->quadtree->AddInstance(At(x, 40, z), 0, 0);
            terrain->quadtree->AddInstance(At(x + 2, 0, z + 2), 0, 0);
        }
        PositionEntity(camera, {0, 60, 0});
        RotateEntity(camera, {90, 0, 0});
    }
    static TMat4 At(float x, float y, float z) {
        TMat4 m = TMat4::Identity();
        m.tx = x, m.ty = y, m.tz = z;
        return m;
    }
    TTerrain* terrain = nullptr;
    TMesh* cube = nullptr;
};

TEST_F(VegetationDrawGLTest, NearInstancesAreDrawnInstancedByLevel) {
    if (!InstancingSupported) GTEST_SKIP() << "no instancing";
    RenderScene();
    const TVegetationStatistics stats = VegetationStatistics(*world);
    EXPECT_EQ(stats.instancesdrawn, 50);
    // Two levels of 25 instances each, every surface in passes of MaxPassSize.
    const int passes = (25 + MaxPassSize - 1) / MaxPassSize;
    EXPECT_EQ(stats.drawcalls, 2 * int(cube->surfaces.size()) * passes);
    EXPECT_LT(stats.drawcalls, 50);
    // The cube at the centre shows where the terrain shows without it.
    const TRGBA with = ReadColor(gbuffer, kLightingSize / 2, kLightingSize / 2, 0);
    SetBuffer(gbuffer);
    RenderWorld(kDefaultRenderMask & ~kRenderMaskVegetation);
    EXPECT_EQ(VegetationStatistics(*world).instancesdrawn, 0);
    EXPECT_EQ(VegetationStatistics(*world).drawcalls, 0);
    const TRGBA without = ReadColor(gbuffer, kLightingSize / 2, kLightingSize / 2, 0);
    EXPECT_NE(with, without);
}

} // namespace
} // namespace vantor::test
