#include "scene_seams.h"

#include "app.h"
#include "globals.h"
#include "renderer.h"
#include "scene.h"

#include "vantor.h"

using namespace vantor;

namespace tamblor {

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

void RenderLightsSeam() {
    // RenderLights(SceneBuffer): ambient, directional and light-volume passes.
    CopyBuffer(SceneBuffer, LightBuffer, BUFFER_COLOR0);
}

} // namespace tamblor
