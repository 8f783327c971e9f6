#pragma once
// SDL glue shared by the window, input and message-box code.

#include <string>

struct SDL_Window;

namespace vantor {

// Starts SDL's video and event subsystems on first use; false if they
// cannot start (no display). SDL's invisible drivers count as no display
// unless SDL_VIDEODRIVER names them.
bool StartVideoSubsystem();
// Why the last start failed.
std::string VideoSubsystemError();
// Whether the video subsystem is running (so events can be polled).
bool VideoSubsystemRunning();
// The window opened by Graphics(), or null.
SDL_Window* GraphicsWindow();

} // namespace vantor
