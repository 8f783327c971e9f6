#pragma once
// What every windowed sample starts with and does each frame: an 800 × 600
// window, a world with its G-buffer and a camera; the world drawn and lit.

#include "vantor.h"

#include <string>

namespace vantor::sample {

struct TSampleView {
    Ref<TBuffer> gbuffer;
    TCamera* camera = nullptr;
};

// The engine started, the window titled and opened, a world, its G-buffer
// and a camera. False when no window opens.
bool OpenSampleWindow(const std::string& title, TSampleView* view);
// The world drawn into the G-buffer and lit into the back buffer.
void DrawFrame(const TSampleView& view);
// DrawFrame, then the picture shown and the clock advanced.
void RenderFrame(const TSampleView& view);

} // namespace vantor::sample
