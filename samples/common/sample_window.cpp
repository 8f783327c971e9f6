/*
 * Opens an 800 × 600 window with a world, a camera and a depth-plus-two-colour G-buffer. Each
 * frame renders the world into that buffer, then lights it onto the back buffer.
 */
#include "sample_window.h"

namespace vantor::sample {

bool OpenSampleWindow(const std::string& title, TSampleView* view) {
    InitializeEngine();
    SetAppTitle(title);
    const int width = 800, height = 600;
    if (!Graphics(width, height)) return false;
    CreateWorld();
    view->gbuffer = CreateBuffer(width, height, BUFFER_DEPTH | BUFFER_COLOR0 | BUFFER_COLOR1);
    view->camera = CreateCamera();
    return true;
}

void DrawFrame(const TSampleView& view) {
    SetBuffer(view.gbuffer);
    RenderWorld();
    SetBuffer(BackBuffer());
    RenderLights(view.gbuffer);
}

void RenderFrame(const TSampleView& view) {
    DrawFrame(view);
    Flip();
    UpdateAppTime();
}

} // namespace vantor::sample
