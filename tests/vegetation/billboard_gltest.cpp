// Vegetation billboards: the atlases show the model from each of their six
// views, are saved beside the model (or under the fallback folder) and
// loaded on later runs; far instances are drawn as one billboard surface per
// leaf while near ones stay instanced meshes.
#include "assets/texture_api.h"
#include "geometry/mesh.h"
#include "geometry/mesh_api.h"
#include "render/billboard_render.h"
#include "render/lighting_fixture.h"
#include "render/render_world.h"
#include "support/test_support.h"
#include "terrain/terrain_api.h"
#include "vegetation/billboard_texture.h"
#include "vegetation/quadtree.h"
#include "vegetation/vegetation_draw.h"

#include <filesystem>

namespace vantor::test {
namespace {

// Texels of the atlas cell (column, row) whose alpha shows coverage.
int Covered(const TPixmap& atlas, int column, int row) {
    int covered = 0;
    for (int y = row * 256; y < row * 256 + 256; ++y)
        for (int x = column * 256; x < column * 256 + 256; ++x)
            covered += atlas.Row(y)[x * 4 + 3] > 128;
    return covered;
}

class BillboardGLTest : public LightingGLTest {
  protected:
    void SetUp() override {
        LightingGLTest::SetUp();
        cube = CreateCube();
        HideEntity(cube);
        for (const Ref<TSurface>& s : cube->surfaces)
            surfaces.push_back(s.get());
    }
    TMesh* cube = nullptr;
    std::vector<TSurface*> surfaces;
};

TEST_F(BillboardGLTest, AtlasShowsTheModelInEachView) {
    Ref<TTexture> colour = CreateTexture(kBillboardAtlasWidth, kBillboardAtlasHeight);
    Ref<TTexture> normal = CreateTexture(kBillboardAtlasWidth, kBillboardAtlasHeight);
    ASSERT_TRUE(RenderBillboardTextures(surfaces, *colour, *normal));
    EXPECT_EQ(CurrentBuffer(), BackBuffer());
    Ref<TPixmap> pixels = GetTexturePixels(colour.get());
    ASSERT_TRUE(pixels);
    ASSERT_EQ(pixels->width, kBillboardAtlasWidth);
    // A cube fills its views; the two cells right of the upper views stay clear.
    const struct {
        int column, row;
        bool drawn;
    } cells[] = {{0, 0, true}, {1, 0, true}, {2, 0, true},  {3, 0, true},
                 {0, 1, true}, {1, 1, true}, {2, 1, false}, {3, 1, false}};
    for (const auto& c : cells) {
        const int covered = Covered(*pixels, c.column, c.row);
        if (c.drawn)
            EXPECT_GT(covered, 256 * 256 / 2) << "view " << c.column << "," << c.row;
        else
            EXPECT_EQ(covered, 0) << "cell " << c.column << "," << c.row;
    }
}

class BillboardDrawGLTest : public BillboardGLTest {
  protected:
    void SetUp() override {
        BillboardGLTest::SetUp();
        terrain = CreateTerrain(512);
        ASSERT_NE(terrain, nullptr);
        TVegetationLayer& layer = terrain->quadtree->layer[0];
        layer.vegetationobject.assign(2, {cube->surfaces});
        layer.lodcount = 2;
        layer.lodDistance = 40;
        layer.viewrange = 1000;
        layer.usebillboards = 1;
        layer.aabb = *cube->localaabb;
        layer.path = (dir.path() / "cube.gmf").string();
    }
    // Three near cubes to the right, one big cube 200 ahead in another leaf.
    void Plant() {
        for (int i = 0; i < 3; ++i)
            terrain->quadtree->AddInstance(At(20 + 3.0f * i, 30, 1), 0, 0);
        terrain->quadtree->AddInstance(At(0, 200, 40), 0, 0);
    }
    static TMat4 At(float x, float z, float scale) {
        TMat4 m = TMat4::FromUniformScale(scale);
        m.tx = x, m.tz = z;
        return m;
    }
    TempDir dir;
    TTerrain* terrain = nullptr;
};

TEST_F(BillboardDrawGLTest, NearInstancesAreMeshesAndFarOnesBillboards) {
    if (!InstancingSupported) GTEST_SKIP() << "no instancing";
    Plant();
    PositionEntity(camera, {0, 0, -5});
    RenderScene();
    const TVegetationStatistics stats = VegetationStatistics(*world);
    EXPECT_EQ(stats.instancesdrawn, 3);
    EXPECT_EQ(stats.billboardsdrawn, 1);
    EXPECT_EQ(stats.billboardquads, 1);
    EXPECT_GT(stats.drawcalls, 0);
    // The billboard's normals show where nothing shows without vegetation.
    const TRGBA with = ReadColor(gbuffer, kLightingSize / 2, kLightingSize / 2, 1);
    SetBuffer(gbuffer);
    RenderWorld(kDefaultRenderMask & ~kRenderMaskVegetation);
    const TRGBA without = ReadColor(gbuffer, kLightingSize / 2, kLightingSize / 2, 1);
    EXPECT_NE(with, without);
}

TEST_F(BillboardDrawGLTest, AtlasesAreSavedBesideTheModelAndLoadedLater) {
    Plant();
    RenderScene();
    TVegetationLayer& layer = terrain->quadtree->layer[0];
    ASSERT_TRUE(layer.billboardtexture[0] && layer.billboardtexture[1]);
    for (const char* name : {"cube_billboard.dds", "cube_billboarddot3.dds"})
        EXPECT_TRUE(std::filesystem::exists(dir.path() / name)) << name;
    // A later run loads them instead of rendering.
    layer.billboardtexture = {};
    EXPECT_TRUE(EnsureBillboardTextures(layer));
    EXPECT_EQ(TextureWidth(layer.billboardtexture[0].get()), kBillboardAtlasWidth);
    EXPECT_NE(TextureName(layer.billboardtexture[0].get()).find("cube_billboard.dds"),
              std::string::npos);
}

TEST_F(BillboardDrawGLTest, UnwritableModelFolderFallsBackToMaterialsFolder) {
    TempDir work;
    ScopedWorkingDir cwd(work.str());
    TVegetationLayer& layer = terrain->quadtree->layer[0];
    layer.path = "/proc/no-such-folder/shrub.gmf";
    EXPECT_TRUE(EnsureBillboardTextures(layer));
    for (const char* name : {"shrub_billboard.dds", "shrub_billboarddot3.dds"})
        EXPECT_TRUE(std::filesystem::exists(work.path() / "Materials" / "Billboards" / name))
            << name;
}

} // namespace
} // namespace vantor::test
