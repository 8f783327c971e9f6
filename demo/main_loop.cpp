/*
 * Runs the demo frame by frame: each pass reads keys into LoopState, poses the character, moves
 * the camera, updates and renders the world, then advances the clock.
 */
#include "main_loop.h"

#include "globals.h"
#include "renderer.h"
#include "scene.h"
#include "scene_contents.h"

#include "vantor.h"

using namespace vantor;

namespace tamblor {

void RunFrame(TKeyQuery& keys) {
    TLoopState& s = LoopState;
    UpdateCharacter();
    // Selecting before posing makes a newly chosen clip play in the same pass.
    if (StepModeKeys(s, keys, AppSpeed(), ClipCount())) SelectClip(s.AnimIndex);
    if (s.ViewMode == VIEW_ANIMATION)
        PlayCurrentClip();
    else
        PoseFrame(s.Frame);
    StepZoomKeys(s, keys, AppSpeed());
    if (std::optional<float> yaw = OrbitTurn(keys, AppSpeed())) TurnCameraPivot(*yaw);
    PlaceCamera(CameraHeight(s.CameraDistance), s.CameraDistance);
    UpdateWorld(1.0f);
    TRenderer::Render();
    // After the frame, so the first pass runs at AppSpeed() 1.0.
    UpdateAppTime();
}

int MainLoop() {
    TPlatformKeys keys;
    while (!keys.KeyHit(KEY_ESCAPE))
        RunFrame(keys);
    return 0;
}

} // namespace tamblor
