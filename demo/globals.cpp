/*
 * Defines the storage for the settings and the shared state declared in globals.h; start-up code
 * fills the worlds, cameras, pivots, light and buffers.
 */
#include "globals.h"

namespace tamblor {

const std::string AppName = "Tamblor";
const std::string AppSubtitle = "Animation Demo";
const std::string AppVersion = "";

std::string DataDir;
TLoopState LoopState;

vantor::Ref<vantor::TWorld> MainWorld;
vantor::Ref<vantor::TCamera> MainCamera;
vantor::Ref<vantor::TWorld> SkyWorld;
vantor::Ref<vantor::TCamera> SkyCamera;
vantor::Ref<vantor::TPivot> CameraPivot;
vantor::Ref<vantor::TPivot> CameraTarget;
vantor::Ref<vantor::TDirectionalLight> Sun;
// Both are created at ScreenWidth by ScreenHeight by TRenderer::Initialize, which must run before
// Render uses them.
vantor::Ref<vantor::TBuffer> SceneBuffer;
vantor::Ref<vantor::TBuffer> LightBuffer;

} // namespace tamblor
