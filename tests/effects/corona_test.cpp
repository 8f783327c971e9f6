/*
 * Tests the corona effect without a GL context. The pure fade, distance-fade and radius functions
 * are checked against small tables. TCorona entities are then checked in a scene fixture with one
 * camera, covering SetCoronaRadius, copying, culling at a distance and per-camera fade state kept
 * in cameramap. The fixture registers the effects before any corona is created.
 */
#include "effects/corona.h"
#include "effects/effects_register.h"
#include "scene/scene_fixture.h"

namespace vantor::test {
namespace {

// One fade step: the current fade a, the visibility flag, the app speed and the expected result.
struct FadeCase {
    float a;
    int visible;
    float speed, want;
};

TEST(CoronaFade, StepsByFifteenHundredthsPerReferenceFrame) {
    // Each step adds 0.15 times the speed while visible, or removes it while hidden, clamped to 0
    // and 1. For example, 0.5 at speed 2 gains 0.3 and reaches 0.8; at speed 0.5 it loses 0.075
    // and drops to 0.425. A speed of 0 or NaN leaves the fade unchanged.
    const FadeCase cases[] = {
        {0, 1, 1, 0.15f},   {0.9f, 1, 1, 1},
        {1, 0, 1, 0.85f},   {0.1f, 0, 1, 0},
        {0.5f, 1, 2, 0.8f}, {0.5f, 0, 0.5f, 0.425f},
        {0.5f, 1, 0, 0.5f}, {0.5f, 1, std::numeric_limits<float>::quiet_NaN(), 0.5f},
    };
    for (const FadeCase& c : cases)
        EXPECT_NEAR(CoronaFadeStep(c.a, c.visible, c.speed), c.want, 1e-6)
            << c.a << " " << c.visible << " " << c.speed;
}

TEST(CoronaFade, DistanceFadeAndRadius) {
    const struct {
        float dist, fade;
    } fades[] = {{0, 1}, {75, 1}, {87.5f, 0.5f}, {100, 0}, {150, 0}};
    // The fade falls linearly between the near distance (75) and the far distance (100): 87.5 lies
    // halfway and gives 0.5, and at or beyond 100 the fade is 0.
    for (const auto& c : fades)
        EXPECT_NEAR(CoronaDistanceFade(c.dist, 75, 100), c.fade, 1e-6) << c.dist;
    // A far distance of 0, or a near distance equal to the far one, turns the distance fade off
    // and gives 1.
    EXPECT_EQ(CoronaDistanceFade(500, 75, 0), 1);
    EXPECT_EQ(CoronaDistanceFade(5, 10, 10), 1);
    // The radius runs linearly from the first value to the second over the far distance, so 50 of
    // 100 gives 2. A far distance of 0 keeps the first radius.
    EXPECT_NEAR(CoronaRadius(0, 1, 3, 100), 1, 1e-6);
    EXPECT_NEAR(CoronaRadius(50, 1, 3, 100), 2, 1e-6);
    EXPECT_NEAR(CoronaRadius(100, 1, 3, 100), 3, 1e-6);
    EXPECT_NEAR(CoronaRadius(100, 1, 3, 0), 1, 1e-6);
}

class CoronaTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        RegisterEffects();
        camera = CreateCamera();
    }
    TCamera* camera = nullptr;
};

TEST_F(CoronaTest, RadiusMinusOneTakesTheFirstAndBoundsTheBox) {
    TCorona* c = CreateCorona();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetClass(), CLASS_CORONA);
    PositionEntity(c, {1, 2, 3});
    // A second radius of -1 copies the first. The box is the position plus or minus the radius: x
    // from 1 − 2 = −1, and z up to 3 + 2 = 5.
    SetCoronaRadius(c, 2, -1);
    EXPECT_EQ(c->radius1, 2);
    EXPECT_EQ(c->radius2, 2);
    EXPECT_NEAR(c->aabb.x0, -1, 1e-5);
    EXPECT_NEAR(c->aabb.z1, 5, 1e-5);
    // A negative or NaN first radius is ignored, so radius1 stays 2; a null corona must not crash.
    SetCoronaRadius(c, -1, 3);
    SetCoronaRadius(c, std::numeric_limits<float>::quiet_NaN(), 3);
    EXPECT_EQ(c->radius1, 2);
    SetCoronaRadius(nullptr, 1, 1);
}

TEST_F(CoronaTest, CopyKeepsItsRadii) {
    TCorona* c = CreateCorona();
    SetCoronaRadius(c, 2, 4);
    c->occlusionfade = 0.5f;
    PositionEntity(c, {0, 0, 50});
    auto* copy = static_cast<TCorona*>(CopyEntity(c));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->radius1, 2);
    EXPECT_EQ(copy->radius2, 4);
    EXPECT_EQ(copy->occlusionfade, 0.5f);
    // The copy joins the world's corona list beside the original.
    EXPECT_EQ(world->coronas.Count(), 2);
    copy->Update(*camera);
    EXPECT_NEAR(copy->radius, 3, 1e-4); // halfway to the far fade distance
    // The box is sized by the larger radius, 4, not by the current radius.
    EXPECT_NEAR(copy->aabb.radius, 4, 1e-4);
}

TEST_F(CoronaTest, FarCoronaContributesNothing) {
    TCorona* c = CreateCorona();
    PositionEntity(c, {0, 0, 150});
    // At 150 units, beyond the far distance of 100, Update returns 0 and the corona is marked not
    // visible.
    EXPECT_EQ(c->Update(*camera), 0);
    EXPECT_EQ(c->visible, 0);
}

TEST_F(CoronaTest, FreedCameraTakesItsFadeAlong) {
    TCorona* c = CreateCorona();
    c->Update(*camera);
    c->cameramap[camera].a = 0.7f;
    EXPECT_NEAR(c->Fade(*camera), 0.7f, 1e-6);
    // Freeing the camera removes its cameramap entry, so only the new camera's entry remains, and
    // it starts at fade 0.
    FreeEntity(camera);
    TCamera* other = CreateCamera();
    c->Update(*other);
    EXPECT_EQ(c->cameramap.size(), 1u);
    EXPECT_EQ(c->Fade(*other), 0);
}

TEST_F(CoronaTest, HidingDropsEveryFade) {
    TCorona* c = CreateCorona();
    c->Update(*camera);
    c->cameramap[camera].a = 1;
    // Hiding clears the fade of every camera; freeing the corona removes it from the world's list.
    HideEntity(c);
    EXPECT_EQ(c->Fade(*camera), 0);
    ShowEntity(c);
    FreeEntity(c);
    EXPECT_EQ(world->coronas.Count(), 0);
}

} // namespace
} // namespace vantor::test
