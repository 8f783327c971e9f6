// Terrain drawn by camera passes into the G-buffer and lit by the sun: the
// layer colour where the terrain is, holes showing the clear colour, edits
// reaching the picture (last row and column too), the drawn point agreeing
// with the queries, and the sectors counted.
#include "assets/texture_api.h"
#include "geometry/mesh_api.h"
#include "render/lighting_fixture.h"
#include "support/case_name.h"
#include "terrain/terrain_api.h"
#include "terrain/terrain_colormap.h"
#include "terrain/terrain_gpu.h"

#include <cmath>

namespace vantor::test {
namespace {

constexpr TRGBA kClear{0, 0, 255, 255};

// A 4 × 4 texture of one colour.
Ref<TTexture> Solid(TRGBA c) {
    Ref<TTexture> texture = CreateTexture(4, 4, TEXTURE_RGBA);
    TPixmap pixmap(4, 4, PF_RGBA8888);
    for (size_t i = 0; i < pixmap.pixels.size(); ++i)
        pixmap.pixels[i] = std::uint8_t(c[i % 4]);
    texture->SetPixels(pixmap);
    return texture;
}

class TerrainDrawGLTest : public LightingGLTest {
  protected:
    void SetUp() override {
        LightingGLTest::SetUp();
        CameraClearColor(camera, {0, 0, 1, 1});
        // 64 × 64 samples 3 units apart, 20 units high: -96 ... 96.
        terrain = CreateTerrain(64);
        ASSERT_NE(terrain, nullptr);
        terrain->SetScale({3, 20, 3});
        terrain->SetNewtonBodyMatrix();
        terrain->layer[0].color = {1, 0.2f, 0.2f, 1};
        terrain->layer[1].color = {0.2f, 1, 0.2f, 1};
        LookDownAt(0, 0);
    }
    // The camera 30 units above (x, z), looking straight down.
    void LookDownAt(float x, float z) {
        PositionEntity(camera, {x, 30, z});
        RotateEntity(camera, {90, 0, 0});
    }
    // The world point of sample coordinates (gx, gy) at height y.
    TVec3 Point(float gx, float gy, float y = 0) const { return {(gx - 32) * 3, y, (gy - 32) * 3}; }
    // The G-buffer pixel (rows from the bottom) that shows a world point.
    std::pair<int, int> Pixel(const TVec3& p) const {
        const TVec3 s = CameraUnproject(camera, p);
        return {int(std::floor(s.x)), kLightingSize - 1 - int(std::floor(s.y))};
    }
    TRGBA Albedo(const TVec3& p) {
        const auto [x, y] = Pixel(p);
        return ReadColor(gbuffer, x, y, 0);
    }
    // The camera-space depth drawn where the world point is seen.
    float DrawnDepth(const TVec3& p) {
        const auto [x, y] = Pixel(p);
        return PixelPoint(x, y, ReadDepth(gbuffer, x, y)).z;
    }
    void Raise(int x0, int y0, int x1, int y1, float h) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                SetTerrainHeight(terrain, x, y, h, 1);
    }

    TTerrain* terrain = nullptr;
};

TEST_F(TerrainDrawGLTest, LitTerrainShowsItsLayerColour) {
    AmbientLight({0.2f, 0.2f, 0.2f});
    TDirectionalLight* sun = CreateDirectionalLight();
    RotateEntity(sun, {90, 0, 0});
    RenderScene();
    ExpectNear(ReadColor(gbuffer, 32, 32, 0), {255, 51, 51, 0});
    // Facing up is facing the camera above it.
    const TRGBA n = ReadColor(gbuffer, 32, 32, 1);
    EXPECT_NEAR(n[2], 255, 2);
    Light();
    for (auto [x, y] : {std::pair{5, 5}, {32, 32}, {60, 40}}) {
        const TRGBA lit = Lit(x, y);
        // Ambient plus a sun straight above: 1.2 × albedo.
        EXPECT_GE(lit[0], 250);
        EXPECT_NEAR(lit[1], Channel(0.2f * 1.2f), 4);
        EXPECT_NEAR(lit[2], Channel(0.2f * 1.2f), 4);
    }
}

TEST_F(TerrainDrawGLTest, LayerTexturesTintTheColourAndBumpMapsBendTheNormal) {
    Ref<TTexture> half = Solid({128, 255, 255, 255});
    SetTerrainTexture(terrain, half.get(), 0, 0);
    RenderScene();
    ExpectNear(ReadColor(gbuffer, 32, 32, 0), {128, 51, 51, 0});
    const TRGBA straight = ReadColor(gbuffer, 32, 32, 1);
    // A bump map leaning every texel 37 degrees towards one side.
    Ref<TTexture> bump = Solid({Channel(0.5f + 0.3f), 128, Channel(0.5f + 0.4f), 255});
    SetTerrainTexture(terrain, bump.get(), 1, 0);
    RenderScene();
    const TRGBA bent = ReadColor(gbuffer, 32, 32, 1);
    EXPECT_NEAR(std::abs(bent[0] - straight[0]), Channel(0.3f) - 1, 6);
    EXPECT_NEAR(bent[2], Channel(0.5f + 0.4f), 6);
}

TEST_F(TerrainDrawGLTest, TheSunsShadowsFallOnTheTerrain) {
    AmbientLight({0.2f, 0.2f, 0.2f});
    TDirectionalLight* sun = CreateDirectionalLight();
    RotateEntity(sun, {45, 0, 0});
    TMesh* roof = CreateCube();
    ScaleEntity(roof, {6, 1, 6});
    PositionEntity(roof, {0, 10, 0});
    // The terrain casts shadows too; flat, it must not shade itself.
    EntityShadowMode(terrain, 1);
    RenderScene();
    Light();
    const auto lit = [&](float x, float z) {
        const auto [px, py] = Pixel({x, 0, z});
        return Lit(px, py)[0];
    };
    // Ambient plus the sun at 45 degrees, unshaded.
    const int open = lit(20, 20);
    EXPECT_NEAR(open, Channel(0.2f + std::sqrt(0.5f)), 3);
    EXPECT_LT(std::min(lit(0, 10), lit(0, -10)), open / 2);
}

TEST_F(TerrainDrawGLTest, HiddenTilesShowTheClearColourUntilShown) {
    for (int y = 30; y < 34; ++y)
        for (int x = 30; x < 34; ++x)
            terrain->SetTileVisibility(x, y, 0);
    RenderScene();
    ExpectNear(Albedo(Point(32, 32)), kClear);
    ExpectNear(Albedo(Point(28, 32)), {255, 51, 51, 0});
    for (int y = 30; y < 34; ++y)
        for (int x = 30; x < 34; ++x)
            terrain->SetTileVisibility(x, y, 1);
    RenderScene();
    ExpectNear(Albedo(Point(32, 32)), {255, 51, 51, 0});
}

struct EditCase {
    const char* name;
    int x, y; // a 2 × 2 block of samples raised from here
};

class TerrainEditDrawGLTest : public TerrainDrawGLTest,
                              public ::testing::WithParamInterface<EditCase> {};

TEST_P(TerrainEditDrawGLTest, ABumpChangesThePicture) {
    const EditCase& c = GetParam();
    const TVec3 top = Point(c.x + 0.5f, c.y + 0.5f);
    LookDownAt(top.x, top.z);
    RenderScene();
    EXPECT_NEAR(DrawnDepth(top), 30, 0.1f);
    Raise(c.x, c.y, c.x + 1, c.y + 1, 0.5f);
    RenderScene();
    // Half of 20 units higher: 10 units nearer.
    EXPECT_NEAR(DrawnDepth(top), 20, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Terrain, TerrainEditDrawGLTest,
                         ::testing::Values(EditCase{"middle", 20, 40}, EditCase{"last_row", 20, 62},
                                           EditCase{"last_column", 62, 20},
                                           EditCase{"last_corner", 62, 62}),
                         CaseName());

TEST_F(TerrainDrawGLTest, BumpStrokeAndHoleAreDrawnWhereTheQueriesFindThem) {
    const int x = 40, y = 24;
    Raise(x - 2, y - 2, x + 3, y + 3, 0.5f);
    for (int j = y - 2; j <= y + 3; ++j)
        for (int i = x - 2; i <= x + 3; ++i)
            BlendTerrainTexture(terrain, i, j, 1, 1);
    const TVec3 flat = Point(x + 0.5f, y + 0.5f);
    const float elevation = TerrainElevation(terrain, flat.x, flat.z);
    EXPECT_NEAR(elevation, 10, 1e-3f);
    const TVec3 point{flat.x, elevation, flat.z};
    LookDownAt(point.x + 7, point.z - 5);
    RenderScene();
    ExpectNear(Albedo(point), {51, 255, 51, 0});
    EXPECT_NEAR(DrawnDepth(point), 30 - elevation, 0.1f);
    terrain->SetTileVisibility(x, y, 0);
    EXPECT_EQ(terrain->GetVisibilityAtPoint(point.x, point.z), 0);
    RenderScene();
    ExpectNear(Albedo(point), kClear);
}

TEST_F(TerrainDrawGLTest, RenderStatisticsCountTheSectorsDrawn) {
    TTerrain* big = CreateTerrain(256); // 4 × 4 sectors over -128 ... 128
    ASSERT_NE(big, nullptr);
    HideEntity(terrain);
    PositionEntity(camera, {0, 100, 0});
    RenderScene();
    EXPECT_EQ(world->TerrainSectorsDrawn, 16);
    // A sector whose tiles are all hidden is not drawn.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            big->SetTileVisibility(x, y, 0);
    RenderScene();
    EXPECT_EQ(world->TerrainSectorsDrawn, 15);
    SetBuffer(gbuffer);
    RenderWorld(CLASS_MESH);
    EXPECT_EQ(world->TerrainSectorsDrawn, 0);
}

TEST_F(TerrainDrawGLTest, ColourMapShowsTheLayersFromAbove) {
    // Layer 1 over the quarter of the smaller x and y.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            BlendTerrainTexture(terrain, x, y, 1, 1);
    ASSERT_EQ(GenerateColorMap(terrain, 32), 1);
    Ref<TTexture> map = terrain->FindPart<TTerrainGPU>()->material->GetTexture(10);
    ASSERT_TRUE(map);
    Ref<TPixmap> pixels = map->GetPixels(0);
    ASSERT_TRUE(pixels);
    ASSERT_EQ(pixels->width, 32);
    auto at = [&](int x, int y) {
        const std::uint8_t* p = pixels->Row(y) + x * BytesPerPixel(pixels->format);
        return TRGBA{p[0], p[1], p[2], 255};
    };
    ExpectNear(at(4, 4), {51, 255, 51, 255}, 2);
    ExpectNear(at(28, 4), {255, 51, 51, 255}, 2);
    ExpectNear(at(4, 28), {255, 51, 51, 255}, 2);
    EXPECT_EQ(GenerateColorMap(terrain, 0), 0);
    EXPECT_EQ(GenerateColorMap(nullptr, 32), 0);
}

} // namespace
} // namespace vantor::test
