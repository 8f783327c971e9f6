#pragma once
// The process-wide 2D state and the pipeline set-up every 2D call shares.

#include "math/math.h"
#include "render/font.h"

namespace vantor {

struct TDraw2DState {
    int blend = 0;
    TVec4 color{1, 1, 1, 1};
    bool hasviewport = false;
    TVec4 viewport;
    TVec2 texscale{1, 1};
    Ref<TGLFont> font;
};

TDraw2DState& Draw2DState();

// Blend mode and colour into the pipeline before drawing.
void BeginDraw2D();
// Blending and alpha test off and the pipeline colour white, so nothing
// leaks into 3D rendering.
void EndDraw2D();

} // namespace vantor
