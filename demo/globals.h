#pragma once
// The demo's settings and its global state. The demo keeps all its state in
// globals, as application code on the engine does.

#include "loop_state.h"
#include "pak_password.h"

#include "vantor.h"

#include <string>

namespace tamblor {

// Settings, fixed in the program.
extern const std::string AppName;
extern const std::string AppSubtitle;
extern const std::string AppVersion;
constexpr int LogMode = 0;
constexpr int ScreenWidth = 1920;
constexpr int ScreenHeight = 1200;

// Absolute path of the data folder, the root of the abstract path index.
extern std::string DataDir;

// What the main loop changes from frame to frame.
extern TLoopState LoopState;

// The two worlds and what the demo places in them.
extern vantor::Ref<vantor::TWorld> MainWorld;
extern vantor::Ref<vantor::TCamera> MainCamera;
extern vantor::Ref<vantor::TWorld> SkyWorld;
extern vantor::Ref<vantor::TCamera> SkyCamera;
extern vantor::Ref<vantor::TPivot> CameraPivot;
extern vantor::Ref<vantor::TPivot> CameraTarget;
extern vantor::Ref<vantor::TDirectionalLight> Sun;

// The worlds are rendered into SceneBuffer; the lit image and the HUD go
// into LightBuffer, which is then drawn over the screen.
extern vantor::Ref<vantor::TBuffer> SceneBuffer;
extern vantor::Ref<vantor::TBuffer> LightBuffer;

} // namespace tamblor
