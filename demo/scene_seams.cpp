#include "scene_seams.h"

#include "app.h"
#include "renderer.h"

#include "vantor.h"

#include <GL/glew.h>

using namespace vantor;

namespace tamblor {

int TApp::CreateMainWorld() {
    // MainWorld = CreateWorld(); MainCamera = CreateCamera(null);
    // CameraClearMode(MainCamera, 1).
    // CreateWorld() returns null when a run-time library is missing; the demo
    // does not go on with a null world: AppLog(..., LOG_ERROR) ends it.
    return 0;
}

int TApp::CreateSkyBox() {
    // SkyWorld = CreateWorld() (null ends the demo as above); SetWorld(SkyWorld);
    // SkyCamera = CreateCamera(null); SkyBox = CreateCube(null); FlipMesh(SkyBox).
    return 0;
}

int TApp::DrawLoadingScreen() {
    // RenderWorld(45843); Flip(-1); DrawImage(LoadTexture("Images\Loading01.dds", 0),
    // 0, 0, ScreenWidth, ScreenHeight); RenderWorld(45843); Flip(-1).
    return 0;
}

int TRenderer::Initialize() {
    // LightBuffer = CreateBuffer(ScreenWidth, ScreenHeight, 2);
    // SceneBuffer = CreateBuffer(ScreenWidth, ScreenHeight, 7).
    return 0;
}

void UseMainWorld() {
    // SetWorld(MainWorld).
}

void PaintSkyBox(const std::string& /*materialpath*/) {
    // TApp::PaintSkyBox(LoadMaterial(materialpath, 0)): PaintEntity(SkyBox, material, 0).
}

void CreateCharacter(const std::string& /*path*/) {
    // Character = TCharacter::Create(path); Character->EnableEyeLid(4).
}

void LoadAnimations(const std::string& /*path*/) {
    // The clip list reader adds the clips to Character.
}

void LoadLevel(const std::string& /*path*/) {
    // Level = LoadMesh(path, null, 0).
}

void CreateCameraRig() {
    // CameraPivot = CreatePivot(null); EntityParent(MainCamera, CameraPivot, 1);
    // TurnEntity(CameraPivot, Vec3(0, 180, 0), 0);
    // CameraTarget = CreatePivot(null); PositionEntity(CameraTarget, Vec3(0, 0.5, 0), 0).
}

void CreateSun() {
    // Sun = CreateDirectionalLight(null); PositionEntity(Sun, Vec3(0, 100, 100), 0);
    // RotateEntity(Sun, Vec3(45, 225, 45), 0); SetShadowmapSize(Sun, 4096);
    // SetShadowSoftness(Sun, 4.0).
}

int ClipCount() {
    // Character->AnimCount.
    return 0;
}

void SelectClip(int /*index*/) {
    // CurrentAnim = Character->AnimationFromID(index).
}

void UpdateCharacter() {
    // Character->Update(): the eyelid blink.
}

void PlayCurrentClip() {
    // If CurrentAnim: Character->Animate(CurrentAnim).
}

void PoseFrame(float /*frame*/) {
    // TAnimation::Debug(Character->Mesh, frame).
}

std::optional<TClipFrames> CurrentClipFrames() {
    // CurrentAnim's StartFrame and EndFrame while a clip is selected.
    return std::nullopt;
}

void TurnCameraPivot(float /*yaw*/) {
    // TurnEntity(CameraPivot, Vec3(0, yaw, 0), 0).
}

void PlaceCamera(float /*height*/, float /*distance*/) {
    // PositionEntity(MainCamera, Vec3(0, height, distance), 0);
    // PointEntity(MainCamera, CameraTarget, 3, 1.0, 0).
}

void UpdateScene() {
    // UpdateWorld(1.0).
}

void RenderScene() {
    // SetBuffer(SceneBuffer); RotateEntity(SkyCamera, EntityRotation(MainCamera, 1), 0);
    // SetWorld(SkyWorld); RenderWorld(45843); SetWorld(MainWorld); RenderWorld(45843);
    // SetBuffer(LightBuffer); RenderLights(SceneBuffer).
}

void DrawHudText(const std::string& /*text*/, int /*x*/, int /*y*/) {
    // DrawText(text, x, y) into LightBuffer.
}

void PresentLightBuffer() {
    // SetBuffer(BackBuffer()); DrawImage(GetColorBuffer(LightBuffer, 0), 0,
    // GraphicsHeight(), GraphicsWidth(), -GraphicsHeight()).
    // Until the buffers exist the back buffer is only cleared.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

} // namespace tamblor
