// The camera's walk of the vegetation without a GL context: each instance
// goes to the batch of its level of detail, or to none when it lies beyond
// the view range, where a billboard stands in, or in a layer a light's
// shadow mode leaves out.
#include "geometry/mesh.h"
#include "geometry/mesh_api.h"
#include "render/vegetation_hooks.h"
#include "scene/camera.h"
#include "vegetation/cube_layer_fixture.h"
#include "vegetation/quadtree.h"
#include "vegetation/vegetation_draw.h"

namespace vantor::test {
namespace {

class VegetationDraw : public CubeLayerTest {
  protected:
    // The level whose batch took the one instance, -1 for none.
    int DrawnLevel(TVegetationLayer& layer) {
        terrain_->quadtree->Draw(*camera_);
        int level = -1, total = 0;
        for (int k = 0; k < kVegetationLODs; ++k) {
            if (!layer.batch[k]) continue;
            if (layer.batch[k]->instance_count) level = k;
            total += layer.batch[k]->instance_count;
            layer.batch[k]->Clear();
        }
        EXPECT_LE(total, 1);
        return level;
    }
};

TEST_F(VegetationDraw, EachInstanceGoesToItsLevelsBatch) {
    struct TCase {
        float distance, lodDistance;
        int lodcount, usebillboards;
        float viewrange;
        int light, castshadows, level;
    };
    const TCase cases[] = {
        {30, 50, 2, 0, 500, 0, 1, 0},
        {75, 50, 2, 0, 500, 0, 1, 1},
        {200, 50, 2, 0, 500, 0, 1, 1},
        {200, 20, 3, 0, 500, 0, 1, 2},
        {120, 50, 2, 1, 500, 0, 1, -1},
        {90, 50, 2, 1, 500, 0, 1, 1},
        {200, 50, 2, 0, 150, 0, 1, -1},
        {30, 0, 3, 0, 500, 0, 1, 2},
        {30, -5, 3, 0, 500, 0, 1, 2},
        {30, 50, 0, 0, 500, 0, 1, -1},
        // Lights: shadow mode 0 admits only castshadows 2; with billboards
        // the meshes end where the billboards begin.
        {30, 50, 2, 0, 500, 1, 1, -1},
        {30, 50, 2, 0, 500, 1, 2, 0},
        {120, 50, 2, 1, 500, 1, 2, -1},
        {120, 50, 2, 0, 500, 1, 2, 1},
        {30, 50, 2, 0, 500, 1, 0, -1},
    };
    for (const TCase& c : cases) {
        TVegetationLayer& layer = Layer(c.lodcount);
        layer.lodDistance = c.lodDistance;
        layer.usebillboards = c.usebillboards;
        layer.castshadows = c.castshadows;
        terrain_->quadtree->SetLayerViewDistance(0, c.viewrange);
        camera_->islight = c.light;
        camera_->LODPosition = {};
        terrain_->quadtree->root->InvalidateViewDistance();
        terrain_->quadtree->root->FreeInstances(0);
        TMat4 m = TMat4::Identity();
        m.tx = c.distance;
        terrain_->quadtree->AddInstance(m, 0, 0);
        EXPECT_EQ(DrawnLevel(layer), c.level)
            << c.distance << " lod " << c.lodDistance << " x" << c.lodcount << " billboards "
            << c.usebillboards << " light " << c.light << " casts " << c.castshadows;
    }
}

TEST_F(VegetationDraw, ThePassDrawsAndEmptiesTheBatchesAndCountsOrdinaryCameras) {
    ASSERT_EQ(VegetationRenderHooks().draw, DrawVegetation);
    TVegetationLayer& layer = Layer(2);
    for (int i = 0; i < 10; ++i) {
        TMat4 m = TMat4::Identity();
        m.tx = 10.f + 10 * i;
        terrain_->quadtree->AddInstance(m, 0, 0);
    }
    DrawVegetation(*camera_, false);
    EXPECT_EQ(VegetationStatistics(*world).instancesdrawn, 10);
    EXPECT_GT(VegetationStatistics(*world).drawcalls, 0);
    for (const auto& b : layer.batch)
        EXPECT_TRUE(!b || b->instance_count == 0);
    camera_->islight = 1;
    layer.castshadows = 2;
    DrawVegetation(*camera_, true);
    EXPECT_EQ(VegetationStatistics(*world).instancesdrawn, 10);
    for (const auto& b : layer.batch)
        EXPECT_TRUE(!b || b->instance_count == 0);
}

} // namespace
} // namespace vantor::test
