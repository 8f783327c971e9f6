// Billboards without a GL context: a leaf's quads per layer, their order,
// when a pass queues them, dropping them when the instances change, and the
// atlas file names.
#include "geometry/mesh.h"
#include "geometry/mesh_api.h"
#include "scene/camera.h"
#include "vegetation/billboard_texture.h"
#include "vegetation/cube_layer_fixture.h"
#include "vegetation/quadtree.h"
#include "vegetation/vegetation_draw.h"

namespace vantor::test {
namespace {

// Adds billboard settings to layer 0, which Layer(2) prepares with two cube levels 50 apart.
// Meshes then reach 2 × 50 = 100 and billboards cover the rest of the 500 view range.
class Billboards : public CubeLayerTest {
  protected:
    void SetUp() override {
        CubeLayerTest::SetUp();
        TVegetationLayer& layer = Layer(2);
        layer.lodDistance = 50;
        layer.usebillboards = 1;
        layer.viewrange = 500;
    }
    // The leaf is dereferenced without a null check, so (x, z) must fall inside the tree's square.
    TQuadTreeLeaf& LeafAt(float x, float z) {
        return *terrain_->quadtree->root->FindLeafAtPoint({x, 0, z});
    }
};

TEST_F(Billboards, ALeafSurfaceHoldsOneQuadPerInstanceAtItsCentre) {
    // A 30 degree yaw makes the I, J and K rows differ from the identity axes, so each vertex
    // attribute can only pass when it comes from the right matrix row.
    TMat4 m = TMat4::FromYawPitchRoll(30, 0, 0);
    m.tx = 10, m.ty = 2, m.tz = 20;
    terrain_->quadtree->AddInstance(m, 0, 0);
    terrain_->quadtree->AddInstance(TMat4::FromTranslation({30, 0, 20}), 0, 0);
    TQuadTreeLeaf& leaf = LeafAt(10, 20);
    leaf.BuildBillboard(0);
    ASSERT_TRUE(leaf.billboardsurface[0]);
    TBillboard& quads = *leaf.billboardsurface[0];
    // The two instances, at x 10 and 30, share this leaf, so the surface holds two four-vertex
    // quads and has no index array.
    EXPECT_EQ(quads.Mode, 7);
    EXPECT_EQ(quads.CountVertices(), 8);
    EXPECT_EQ(quads.indicearray, nullptr);
    // The unit cube: half size 0.5.
    const TVec2 uv0[4] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
    // The second texture set holds each corner's offset from the centre, ±0.5 for the unit cube.
    // The first set holds plain 0..1 coordinates.
    const TVec2 uv1[4] = {{0.5f, -0.5f}, {-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}};
    for (int v = 0; v < 4; ++v) {
        // Every corner sits at the instance centre and only the offset in texture set 1 spreads it
        // out. Normal, tangent and binormal carry the instance's own axes.
        EXPECT_EQ(quads.GetVertexPosition(v), leaf.InstanceCenter(0, 0));
        EXPECT_EQ(quads.GetVertexTexCoords(v, 0), uv0[v]);
        EXPECT_EQ(quads.GetVertexTexCoords(v, 1), uv1[v]);
        EXPECT_EQ(quads.GetVertexNormal(v), m.I());
        EXPECT_EQ(quads.GetVertexTangent(v), m.J());
        EXPECT_EQ(quads.GetVertexBinormal(v), m.K());
    }
    // The leaf keeps the surface's box centre, presumably for the distance billboards are sorted
    // by.
    EXPECT_EQ(leaf.billboardcenter[0], quads.aabb.Center());
    // Layers without billboards get none.
    terrain_->quadtree->layer[0].usebillboards = 0;
    // The surface is cleared first so a leftover one cannot make the check below pass.
    leaf.billboardsurface[0] = nullptr;
    leaf.BuildBillboard(0);
    EXPECT_FALSE(leaf.billboardsurface[0]);
}

TEST_F(Billboards, ChangingTheInstancesDropsTheSurface) {
    terrain_->quadtree->AddInstance(TMat4::FromTranslation({10, 0, 20}), 0, 0);
    TQuadTreeLeaf& leaf = LeafAt(10, 20);
    leaf.BuildBillboard(0);
    ASSERT_TRUE(leaf.billboardsurface[0]);
    // Adding a second instance to the same leaf drops the surface built for the first.
    terrain_->quadtree->AddInstance(TMat4::FromTranslation({12, 0, 20}), 0, 0);
    EXPECT_FALSE(leaf.billboardsurface[0]);
    leaf.BuildBillboard(0);
    // Freeing an instance also drops the rebuilt surface.
    leaf.FreeInstance(0, 0);
    EXPECT_FALSE(leaf.billboardsurface[0]);
}

// Compare gives -1 for the nearer surface, so an ascending sort puts the nearest first.
TEST_F(Billboards, OrderIsNearestFirst) {
    TBillboard near, far;
    near.distancetocamera = 10, far.distancetocamera = 20;
    EXPECT_EQ(near.Compare(far), -1);
    EXPECT_EQ(far.Compare(near), 1);
    EXPECT_EQ(near.Compare(near), 0);
}

// One instance x units ahead alone in its leaf: the mesh range is 100, so
// the surface is queued from about 100 on and up to the view range;
// light cameras never queue.
TEST_F(Billboards, APassQueuesSurfacesBeyondTheMeshes) {
    // x is the distance along +X from the camera at the origin, and light selects a light camera.
    const struct {
        float x;
        int light;
        bool queued;
    } cases[] = {{30, 0, false}, {120, 0, true}, {450, 0, true}, {520, 0, false}, {120, 1, false}};
    TVegetationLayer& layer = terrain_->quadtree->layer[0];
    for (const auto& c : cases) {
        terrain_->quadtree->root->FreeInstances(0);
        terrain_->quadtree->AddInstance(TMat4::FromTranslation({c.x, 0, 0}), 0, 0);
        // Cached view distances are reset so each case is judged on its own settings, not the
        // previous case's.
        terrain_->quadtree->root->InvalidateViewDistance();
        camera_->islight = c.light;
        // The distance is measured from LODPosition, so it is put back at the origin.
        camera_->LODPosition = {};
        // castshadows 2 keeps the shadow mode from excluding the layer, so only the light flag
        // stops the last case.
        layer.castshadows = 2;
        terrain_->quadtree->Draw(*camera_);
        EXPECT_EQ(layer.billboarddrawqueuecount, c.queued ? 1 : 0) << c.x << " light " << c.light;
        // The queue vector's size must match the count kept beside it.
        EXPECT_EQ(int(layer.billboarddrawqueue.size()), layer.billboarddrawqueuecount);
        // Drawing the batches must empty the queue before the next case.
        DrawVegetationBatches(*terrain_->quadtree, c.light != 0);
        EXPECT_EQ(layer.billboarddrawqueuecount, 0);
    }
}

TEST_F(Billboards, OrdinaryPassesCountBillboardDrawsInTheStatistics) {
    // These three lie past the mesh range of 100 and share one leaf. They give one billboard
    // surface with three quads, while the instance at 20 is drawn as a mesh.
    for (float x : {150.f, 160.f, 200.f})
        terrain_->quadtree->AddInstance(TMat4::FromTranslation({x, 0, 10}), 0, 0);
    terrain_->quadtree->AddInstance(TMat4::FromTranslation({20, 0, 10}), 0, 0);
    DrawVegetation(*camera_, false);
    const TVegetationStatistics stats = VegetationStatistics(*world);
    EXPECT_EQ(stats.instancesdrawn, 1);
    EXPECT_EQ(stats.billboardsdrawn, 1);
    EXPECT_EQ(stats.billboardquads, 3);
}

TEST(BillboardTexturePath, BesideTheModelOrInTheFallbackFolder) {
    // With the flag off, the suffix replaces the model's extension beside the model.
    EXPECT_EQ(BillboardTexturePath("/data/models/tree.gmf", "_billboard.dds", false),
              "/data/models/tree_billboard.dds");
    // With the flag on, the model's base name goes into the fallback folder.
    EXPECT_EQ(BillboardTexturePath("/data/models/tree.gmf", "_billboarddot3.dds", true),
              "Materials/Billboards/tree_billboarddot3.dds");
}

} // namespace
} // namespace vantor::test
