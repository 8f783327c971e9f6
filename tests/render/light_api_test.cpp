// Light entities and settings that need no display.
#include "geometry/mesh.h"
#include "geometry/mesh_api.h"
#include "render/light_api.h"
#include "render/light_directional.h"
#include "render/light_point.h"
#include "render/light_shaders.h"
#include "render/light_spot.h"
#include "startup/engine_startup.h"
#include "scene/world.h"
#include "scene/world_api.h"

#include "../scene/scene_fixture.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

class LightTest : public test::SceneTest {
  protected:
    // Shadow quality is global state, so it is set back to 2 after each test for the tests that
    // follow.
    void TearDown() override {
        test::SceneTest::TearDown();
        SetShadowQuality(2);
    }
};

TEST(ShadowQualityTest, OutOfRangeValuesMeanNoShadows) {
    // Values 0 to 3 are kept as set, while 4, 7 and -1 all read back as 0.
    for (auto [set, expected] : {std::pair{0, 0}, {1, 1}, {3, 3}, {4, 0}, {7, 0}, {-1, 0}}) {
        SetShadowQuality(set);
        EXPECT_EQ(GetShadowQuality(), expected) << set;
    }
    SetShadowQuality(2);
}

TEST(LightShaderTest, DefinitionsComeInTheEngineOrder) {
    TLightShaderSwitches all{1, 1, 1, 1, 1, 1, 1};
    // With all seven switches on, eight lines come out. The VX_SHADOWQUALITY line always carries
    // the number passed in and sits in the same place in the order.
    EXPECT_STREQ(LightShaderDefinitions(3, all),
                 "#define VX_INVERSESQUAREFALLOFF\n#define VX_CUBESHADOWMAP\n"
                 "#define VX_SHADOWQUALITY 3\n#define VX_SPECULAR\n#define VX_WRITEDEPTH\n"
                 "#define VX_LIGHTTEXTURE\n#define VX_WRITEBACKGROUND\n#define VX_GLOW\n");
    // With every switch off, only the quality line remains.
    EXPECT_STREQ(LightShaderDefinitions(0, {}), "#define VX_SHADOWQUALITY 0\n");
}

TEST_F(LightTest, KindsCarryTheirClassKeyAndDefaults) {
    // The argument is the range, which is 7 for this point light and 3 for the spot light below.
    // The directional light takes no range and reads back 500.
    TPointLight* point = CreatePointLight(7);
    TSpotLight* spot = CreateSpotLight(3);
    TDirectionalLight* sun = CreateDirectionalLight();
    struct Expect {
        TLight* light;
        int cls;
        const char* key;
        int mapsize;
        float range;
    };
    // Each kind has its own class number and "class" key. Point and spot lights default to
    // 256-texel shadow maps and the directional light to 1024. All of them start with castshadows
    // 3 and projMode 0, linked into the world's light list.
    for (const Expect& e :
         {Expect{point, 8192, "Pointlight", 256, 7}, Expect{spot, 512, "Spotlight", 256, 3},
          Expect{sun, 16384, "Directionallight", 1024, 500}}) {
        EXPECT_EQ(e.light->GetClass(), e.cls);
        EXPECT_EQ(e.light->GetKey("class"), e.key);
        EXPECT_EQ(e.light->GetShadowmapSize(), e.mapsize);
        EXPECT_EQ(GetLightRange(e.light), e.range);
        EXPECT_EQ(e.light->castshadows, 3);
        EXPECT_EQ(e.light->projMode, 0);
        EXPECT_EQ(e.light->lightlink.List(), &world->lights);
    }
    // A new point light starts with every cube face marked for drawing.
    EXPECT_EQ(point->drawShadowNeeded, UPDATE_ALLFACES);
}

TEST_F(LightTest, SettersReachTheLightAndMarkItsShadows) {
    TSpotLight* spot = CreateSpotLight(3);
    spot->drawShadowNeeded = 0;
    // Sets both range and farRange, and marks the shadow for a redraw.
    SetLightRange(spot, 12);
    EXPECT_EQ(spot->range, 12);
    EXPECT_EQ(spot->farRange, 12);
    EXPECT_NE(spot->drawShadowNeeded, 0);
    LightConeAngles(spot, 30, 20);
    EXPECT_EQ(spot->outerconeangle, 30);
    EXPECT_EQ(spot->innerconeangle, 20);
    // The last argument is the stage index: stage 0 gets offset 0.5 and multiplier 0.9.
    SetShadowOffset(spot, 0.5f, 0.9f, 0);
    EXPECT_EQ(spot->GetShadowOffset(0), 0.5f);
    EXPECT_EQ(spot->muloffset[0], 0.9f);
    SetShadowSoftness(spot, 4);
    EXPECT_EQ(spot->shadowsoftness, 4);
    LightFalloff(spot, 1);
    EXPECT_EQ(spot->inversesquarefalloff, 1);
    TDirectionalLight* sun = CreateDirectionalLight();
    // Sets stage 2's shadow distance to 50.
    SetShadowDistance(sun, 50, 2);
    EXPECT_EQ(sun->GetShadowDistance(2), 50);
}

// Returns 0.5 for any entity, so the intensity seen can only come from this callback.
float Half(TEntity*) {
    return 0.5f;
}

TEST_F(LightTest, IntensityComesFromTheCallback) {
    TPointLight* point = CreatePointLight(2);
    // With no callback set, the intensity is 1.
    EXPECT_EQ(point->UpdateIntensity(), 1);
    point->SetCallback(&Half, CALLBACK_INTENSITY);
    // Setting the callback alone leaves the stored intensity at 1. Only UpdateIntensity calls it.
    EXPECT_EQ(point->intensity, 1);
    EXPECT_EQ(point->UpdateIntensity(), 0.5f);
}

TEST_F(LightTest, PointLightFacesFlagOnlyTheFacesAMeshTouches) {
    TPointLight* point = CreatePointLight(5);
    // Works out the light's volumes before Refresh is called.
    point->UpdateVolumes();
    TMesh* mesh = CreateMesh();
    mesh->castshadows = SHADOW_DYNAMIC;
    // The box spans x from 1.5 to 2.5 and ±0.2 on y and z. That is within range 5 of the light at
    // the origin and on the +x side only.
    mesh->aabb.x0 = 1.5f, mesh->aabb.x1 = 2.5f;
    mesh->aabb.y0 = mesh->aabb.z0 = -0.2f;
    mesh->aabb.y1 = mesh->aabb.z1 = 0.2f;
    // Recomputes the box's derived values after its corners were set by hand.
    mesh->aabb.Update();
    point->drawShadowNeeded = 0;
    point->Refresh(mesh);
    // A dynamic caster on that side marks face 0 alone.
    EXPECT_EQ(point->drawShadowNeeded, PointLightFace(0).flag);
    mesh->castshadows = SHADOW_STATIC;
    point->drawShadowNeeded = 0;
    point->Refresh(mesh);
    // Face 0's flag times 65 is the flag plus the flag times 64, so a static caster sets one more
    // mark besides face 0's own.
    EXPECT_EQ(point->drawShadowNeeded, PointLightFace(0).flag * 65);
}

} // namespace
} // namespace vantor
