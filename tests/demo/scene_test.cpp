/*
 * Builds the demo's worlds and camera rig with the real engine, then checks where PlaceCamera and
 * TurnCameraPivot put the main camera. It also checks that AimSkyCamera copies the main camera's
 * rotation to the sky camera, which stays at the origin. The calls must come in this order:
 * engine, main world, sky box (which leaves the sky world current), back to the main world, then
 * the rig.
 */
#include "app.h"
#include "globals.h"
#include "loop_state.h"
#include "scene.h"

#include "vantor.h"

#include <gtest/gtest.h>

namespace tamblor {
namespace {

using namespace vantor;

// Compares each axis on its own within 1e-4, so a failure names the axis.
void ExpectNear(const TVec3& a, const TVec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(DemoScene, CameraOrbitsThePivotAndLooksAtTheTarget) {
    InitializeEngine();
    TApp::CreateMainWorld();
    TApp::CreateSkyBox();
    EXPECT_EQ(CurrentWorld(), SkyWorld.get()) << "the sky box is made in the sky world";
    SetWorld(MainWorld);
    CreateCameraRig();
    ASSERT_EQ(GetParent(MainCamera), CameraPivot.get());

    // Start: distance 3, height 1 + 3/2; the pivot faces the other way (yaw 180).
    PlaceCamera(CameraHeight(3.0f), 3.0f);
    // The yaw of 180 puts the camera on the negative z side of the target, 3 away and 2.5 up.
    ExpectNear(EntityPosition(MainCamera, 1), Vec3(0, 2.5f, -3));
    const TVec3 look = TFormVector(Vec3(0, 0, 1), MainCamera.get(), nullptr);
    // The forward axis from (0, 2.5, -3) along (0, -2, 3) reaches (0, 0.5, 0), so that is the
    // point the camera aims at.
    ExpectNear(look, Vec3(0, -2, 3).Normalize());

    // A quarter turn of the pivot carries the camera round the target.
    TurnCameraPivot(90);
    PlaceCamera(CameraHeight(3.0f), 3.0f);
    const TVec3 p = EntityPosition(MainCamera, 1);
    EXPECT_NEAR(p.y, 2.5f, 1e-4f);
    // After the quarter turn the camera keeps its height and its distance of 3 from the vertical
    // axis, but now lies on the x axis; only the magnitude of x is checked, so the direction of
    // the turn does not matter.
    EXPECT_NEAR(std::hypot(p.x, p.z), 3.0f, 1e-4f);
    EXPECT_NEAR(std::abs(p.x), 3.0f, 1e-4f);

    AimSkyCamera();
    ExpectNear(EntityRotation(SkyCamera, 1), EntityRotation(MainCamera, 1));
    // The sky camera only turns; its position in the sky world stays at the origin.
    ExpectNear(EntityPosition(SkyCamera, 1), Vec3(0, 0, 0));
}

} // namespace
} // namespace tamblor
