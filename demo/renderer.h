#pragma once
// The demo's frame: worlds into the scene buffer, lights and head-up display
// into the light buffer, that buffer onto the screen.

namespace tamblor {

class TRenderer {
  public:
    // Creates the scene and light buffers.
    static int Initialize();
    // Draws and presents one frame.
    static int Render();
    // Draws the head-up display.
    static int Draw2D();
};

} // namespace tamblor
