#pragma once
// SDL glue shared by the window, input and message-box code.

struct SDL_Window;

namespace vantor {

// Starts SDL's video and event subsystems on first use; false if they
// cannot start (no display).
bool StartVideoSubsystem();
// Whether the video subsystem is running (so events can be polled).
bool VideoSubsystemRunning();
// The window opened by Graphics(), or null.
SDL_Window* GraphicsWindow();

} // namespace vantor
