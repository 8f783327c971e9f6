#include "scene_seams.h"

#include "app.h"
#include "renderer.h"
#include "scene.h"

#include "vantor.h"

#include <GL/glew.h>

using namespace vantor;

namespace tamblor {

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

void RenderScene() {
    // SetBuffer(SceneBuffer); AimSkyCamera();
    // SetWorld(SkyWorld); RenderWorld(45843); SetWorld(MainWorld); RenderWorld(45843);
    // SetBuffer(LightBuffer); RenderLights(SceneBuffer).
    AimSkyCamera();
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
