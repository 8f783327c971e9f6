// Shadow maps: a caster darkens what lies behind it, maps are made at the
// documented sizes, and point lights track their casters.
#include "lighting_fixture.h"

#include "geometry/mesh.h"
#include "geometry/mesh_api.h"

namespace vantor::test {
namespace {

// Sums red, green and blue, giving 0 to 765.
int Brightness(TRGBA c) {
    return c[0] + c[1] + c[2];
}

// The camera sits above and behind the origin, looking down and forward at a 10 by 10 plane. A 2
// by 1 by 2 box rests 1.5 units up in its middle, lit by a slanted sun and 0.2 ambient light.
TEST_F(LightingGLTest, BoxOnAPlaneShadowsThePixelsBehindIt) {
    PositionEntity(camera, {0, 5, -5});
    AlignToVector(camera, {0, -1, 1});
    TMesh* plane = CreatePlane();
    ScaleEntity(plane, {10, 1, 10});
    TMesh* box = CreateCube();
    ScaleEntity(box, {2, 1, 2});
    PositionEntity(box, {0, 1.5f, 0});
    TDirectionalLight* sun = CreateDirectionalLight();
    AlignToVector(sun, {1, -1, 0.3f});
    AmbientLight({0.2f, 0.2f, 0.2f});
    std::array<std::array<int, kLightingSize * kLightingSize>, 2> frames{};
    // Mode 0 renders the box as a non-caster and mode 1 as a caster. Both frames are taken from
    // the same view.
    for (int mode : {0, 1}) {
        EntityShadowMode(box, mode);
        RenderScene();
        Light();
        for (int y = 0; y < kLightingSize; ++y)
            for (int x = 0; x < kLightingSize; ++x)
                frames[mode][y * kLightingSize + x] = Brightness(Lit(x, y));
    }
    int darker = 0, brighter = 0;
    for (int i = 0; i < kLightingSize * kLightingSize; ++i) {
        // Shadowed: the ambient term alone is left (0.2 of white).
        darker += frames[1][i] < frames[0][i] - 60 && frames[1][i] < 3 * 60;
        // Shadows only take light away, so no pixel may gain more than 6.
        brighter += frames[1][i] > frames[0][i] + 6;
    }
    EXPECT_GT(darker, 40);
    EXPECT_EQ(brighter, 0);
}

TEST_F(LightingGLTest, DirectionalStagesShareOneAtlasTwiceTheMapSize) {
    TDirectionalLight* sun = CreateDirectionalLight();
    // The shadow buffer exists only after a render, and it is twice the 1024 map size in each
    // direction. Stage 2 starts one map height (1024) up from stage 0.
    EXPECT_EQ(sun->GetShadowmapSize(), 1024);
    RenderScene();
    ASSERT_TRUE(sun->shadowbuffer);
    EXPECT_EQ(sun->shadowbuffer->Width(), 2048);
    EXPECT_EQ(sun->shadowbuffer->Height(), 2048);
    EXPECT_EQ(sun->StageOrigin(0), (std::array<int, 2>{0, 0}));
    EXPECT_EQ(sun->StageOrigin(2), (std::array<int, 2>{0, 1024}));
}

TEST_F(LightingGLTest, ShadowMapBeyondTheDriverLimitLeavesTheLightWithout) {
    TSpotLight* spot = CreateSpotLight(5);
    // 1 << 20 = 1048576 texels per side is refused, and the light is then left with size 0. A
    // later valid size of 128 is still accepted.
    EXPECT_FALSE(SetShadowmapSize(spot, 1 << 20));
    EXPECT_EQ(spot->GetShadowmapSize(), 0);
    EXPECT_TRUE(SetShadowmapSize(spot, 128));
    EXPECT_EQ(spot->GetShadowmapSize(), 128);
}

TEST_F(LightingGLTest, StagesStayPutWhileTheViewerMovesLessThanATexel) {
    TDirectionalLight* sun = CreateDirectionalLight();
    AlignToVector(sun, {0.3f, -1, 0.2f});
    RenderScene();
    // Stage 0's projection is kept before the camera moves by 0.001, far less than one shadow
    // texel.
    const TMat4 before = sun->projectionMatrix[0];
    MoveEntity(camera, {0.001f, 0, 0});
    RenderScene();
    EXPECT_EQ(sun->projectionMatrix[0], before);
}

class PointLightCasters : public LightingGLTest {
  protected:
    // Each test starts with a range-5 point light at the origin and a cube 2 units along x. One
    // render lets the light collect the cube into affectedMeshes.
    void SetUp() override {
        LightingGLTest::SetUp();
        light = CreatePointLight(5);
        box = CreateCube();
        PositionEntity(box, {2, 0, 0});
        RenderScene();
    }
    TPointLight* light = nullptr;
    TMesh* box = nullptr;
};

TEST_F(PointLightCasters, SmallMovesKeepTheAffectedMeshesLargerOnesRebuildThem) {
    ASSERT_EQ(light->affectedMeshes.count(box), 1u);
    // The set is emptied, so any entry seen later was put back by a rebuild.
    light->ClearAffectedMeshes();
    // A 0.005 move does not rebuild the set. A further 0.02, for 0.025 in all, does.
    TranslateEntity(light, {0.005f, 0, 0});
    RenderScene();
    EXPECT_TRUE(light->affectedMeshes.empty());
    TranslateEntity(light, {0.02f, 0, 0});
    RenderScene();
    EXPECT_EQ(light->affectedMeshes.count(box), 1u);
}

TEST_F(PointLightCasters, ACasterMovingInsideOneFaceRedrawsOnlyThatFace) {
    RenderScene();
    // Nothing changed since the fixture's render, so no shadow map is drawn.
    EXPECT_EQ(world->ShadowsDrawn, 0);
    TranslateEntity(box, {0.1f, 0, 0});
    RenderScene();
    // A 0.1 move keeps the box on the same face, so exactly one face is redrawn. The next frame,
    // with nothing moving, draws none.
    EXPECT_EQ(world->ShadowsDrawn, 1);
    RenderScene();
    EXPECT_EQ(world->ShadowsDrawn, 0);
}

TEST_F(PointLightCasters, FreedMeshesLeaveTheirLights) {
    FreeEntity(box);
    // Freeing the mesh takes it out of the light's set at once. The render that follows must then
    // run without it.
    EXPECT_TRUE(light->affectedMeshes.empty());
    RenderScene();
}

} // namespace
} // namespace vantor::test
