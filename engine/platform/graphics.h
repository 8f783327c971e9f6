#pragma once
// The display: one window with a compatibility OpenGL context, the buffer
// flip and the hooks that run after it, and the application title.

#include <string>

namespace vantor {

// Opens the display. depth != 0 asks for full screen at width x height and
// hertz; where the mode cannot be switched a borderless window of that size
// takes its place. Returns 1 on success, 0 on failure. Opening again closes
// the previous display first.
int Graphics(int width = 640, int height = 480, int depth = 0, int hertz = 60, int flags = 0);
// Why the last Graphics call failed, for the user; "" after a success.
std::string GraphicsError();
// Closes the display.
void EndGraphics();
// Size of the open display in pixels; 0 when none is open.
int GraphicsWidth();
int GraphicsHeight();
// Whether GL calls can be made now (a display with its context is open).
inline bool HasGLContext() {
    return GraphicsWidth() > 0;
}
// Counts the contexts opened so far. GL names made under one context mean
// nothing under the next: whoever keeps them compares this first.
int GLContextGeneration();

// Presents the back buffer, takes in the window events, then runs the flip
// hooks. sync -1: wait for the vertical blank in full screen only; 0: never
// wait; above 0: always wait.
void Flip(int sync = -1);

// Adds a function run after every Flip; higher priorities run first, equal
// priorities in the order they were added.
void AddFlipHook(void (*hook)(void* context), int priority = 0, void* context = nullptr);

// The window caption; may be set before the display opens.
void SetAppTitle(const std::string& title);
std::string AppTitle();

} // namespace vantor
