#include "scene.h"

#include "app.h"
#include "character_globals.h"
#include "globals.h"

#include "vantor.h"

using namespace vantor;

namespace tamblor {

namespace {

// CreateWorld() gives null when a run-time library is missing; the demo
// cannot go on without its worlds, so it stops the way every engine error does.
TWorld* RequireWorld(TWorld* world, const std::string& which) {
    if (!world) AppLog("Failed to create the " + which + " world.", LOG_ERROR);
    return world;
}

} // namespace

int TApp::CreateMainWorld() {
    MainWorld = RequireWorld(CreateWorld(), "main");
    MainCamera = CreateCamera(nullptr);
    CameraClearMode(MainCamera, 1);
    return 0;
}

int TApp::CreateSkyBox() {
    SkyWorld = RequireWorld(CreateWorld(), "sky");
    SetWorld(SkyWorld);
    SkyCamera = CreateCamera(nullptr);
    SkyBox = CreateCube(nullptr);
    FlipMesh(SkyBox);
    return 0;
}

void CreateCameraRig() {
    CameraPivot = CreatePivot(nullptr);
    EntityParent(MainCamera, CameraPivot, 1);
    TurnEntity(CameraPivot, Vec3(0, 180, 0), 0);
    CameraTarget = CreatePivot(nullptr);
    PositionEntity(CameraTarget, Vec3(0, 0.5f, 0), 0);
}

void TurnCameraPivot(float yaw) {
    TurnEntity(CameraPivot, Vec3(0, yaw, 0), 0);
}

void PlaceCamera(float height, float distance) {
    PositionEntity(MainCamera, Vec3(0, height, distance), 0);
    PointEntity(MainCamera, CameraTarget, 3, 1.0f, 0);
}

void AimSkyCamera() {
    RotateEntity(SkyCamera, EntityRotation(MainCamera, 1), 0);
}

} // namespace tamblor
