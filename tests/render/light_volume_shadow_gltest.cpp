// Point and spot light shadows: a caster between the light and a wall
// darkens the wall behind it, also when the static casters come from the
// cached map (mode 7).
#include "lighting_fixture.h"
#include "support/case_name.h"

#include "geometry/mesh.h"
#include "geometry/mesh_api.h"

namespace vantor::test {
namespace {

using TFrame = std::array<int, kLightingSize * kLightingSize>;

// A wall facing the camera at z = 5.5, a light at (2, 0, 2) and a caster
// whose shadow falls on the wall to the left of it.
class VolumeShadowTest : public LightingGLTest {
  protected:
    void Build(TLight* created) {
        light = created;
        PositionEntity(light, {2, 0, 2});
        AlignToVector(light, {-2.33f, 0, 3.5f});
        TMesh* wall = CreateCube();
        ScaleEntity(wall, {20, 20, 1});
        PositionEntity(wall, {0, 0, 6});
        caster = CreateCube();
        ScaleEntity(caster, {1, 1, 0.2f});
        PositionEntity(caster, {1, 0, 3.5f});
    }
    TFrame Frame() {
        RenderScene();
        Light();
        TFrame f{};
        for (int y = 0; y < kLightingSize; ++y)
            for (int x = 0; x < kLightingSize; ++x) {
                const TRGBA c = Lit(x, y);
                f[y * kLightingSize + x] = c[0] + c[1] + c[2];
            }
        return f;
    }
    // Pixels lit in before that are at least 30 darker in after.
    static int Darkened(const TFrame& before, const TFrame& after) {
        int n = 0;
        for (size_t i = 0; i < before.size(); ++i)
            n += after[i] < before[i] - 30;
        return n;
    }
    TLight* light = nullptr;
    TMesh* caster = nullptr;
};

struct TLightKind {
    const char* name;
    TLight* (*create)();
};

class VolumeShadowKinds : public VolumeShadowTest,
                          public ::testing::WithParamInterface<TLightKind> {};

TEST_P(VolumeShadowKinds, CasterDarkensTheWall) {
    Build(GetParam().create());
    EntityShadowMode(caster, 0);
    const TFrame unshadowed = Frame();
    EntityShadowMode(caster, 1);
    EXPECT_GT(Darkened(unshadowed, Frame()), 20);
}

TLight* Point() {
    return CreatePointLight(8);
}
TLight* Spot() {
    return CreateSpotLight(10);
}
INSTANTIATE_TEST_SUITE_P(Lighting, VolumeShadowKinds,
                         ::testing::Values(TLightKind{"point", &Point}, TLightKind{"spot", &Spot}),
                         CaseName());

TEST_F(VolumeShadowTest, CachedStaticShadowsSurviveADynamicRedraw) {
    Build(CreateSpotLight(10));
    EntityShadowMode(light, 7);
    EntityShadowMode(caster, 0);
    const TFrame unshadowed = Frame();
    EntityShadowMode(caster, 2);
    // A tiny dynamic caster inside the cone, whose own shadow is below a pixel.
    TMesh* mover = CreateCube();
    ScaleEntity(mover, {0.02f, 0.02f, 0.02f});
    PositionEntity(mover, {1.5f, 0.8f, 3});
    const int cached = Darkened(unshadowed, Frame());
    EXPECT_GT(cached, 20);
    TranslateEntity(mover, {0, 0.05f, 0});
    const int redrawn = Darkened(unshadowed, Frame());
    EXPECT_EQ(world->ShadowsDrawn, 1); // the dynamic casters over the copied cache
    EXPECT_NEAR(redrawn, cached, 2);
}

} // namespace
} // namespace vantor::test
