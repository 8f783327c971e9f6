// The terrain's camera-pass hooks without a GL context: every sector a
// camera sees is queued and counted as drawn, hidden terrains and (for
// lights) terrains that cast no shadows are left out, and no GPU side is
// made.
#include "render/terrain_hooks.h"
#include "scene/camera.h"
#include "terrain/terrain_draw.h"
#include "terrain/terrain_gpu.h"
#include "terrain_fixture.h"

namespace vantor::test {
namespace {

class TerrainDrawTest : public TerrainTest {
  protected:
    // One camera pass of the terrain hooks; the sectors counted.
    int Pass(TCamera& camera) {
        world->TerrainSectorsDrawn = 0;
        TerrainRenderHooks().queue(camera);
        TerrainRenderHooks().draw(camera, camera.islight != 0);
        return world->TerrainSectorsDrawn;
    }
};

TEST_F(TerrainDrawTest, CameraPassesCountTheSectorsTheySeeWithoutAGLContext) {
    ASSERT_TRUE(TerrainRenderHooks().queue && TerrainRenderHooks().draw);
    TTerrain* big = MakeTerrain(256);  // 4 × 4 sectors
    TTerrain* small = MakeTerrain(64); // 1 sector
    TCamera* camera = CreateCamera();
    ASSERT_TRUE(big && small && camera);
    // Before its first frustum a camera culls nothing.
    EXPECT_EQ(Pass(*camera), 17);
    small->Hide();
    EXPECT_EQ(Pass(*camera), 16);
    // Shadow passes draw but are not counted.
    camera->islight = 1;
    big->SetShadowMode(1);
    EXPECT_EQ(Pass(*camera), 0);
    EXPECT_EQ(FindTerrainGPU(*big), nullptr);
    EXPECT_EQ(FindTerrainGPU(*small), nullptr);
}

} // namespace
} // namespace vantor::test
