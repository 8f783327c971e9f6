/*
 * Keeps the one process-wide 2D state that the setters and getters write and read, and turns it
 * into GL state around each 2D draw. BeginDraw2D applies the stored blend mode and colour before
 * drawing, and EndDraw2D undoes them after. The viewport setter is the exception: it applies its
 * scissor at once, when a GL context exists.
 */
#include "render/draw2d_state.h"

#include "platform/graphics.h"
#include "render/draw2d.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

namespace vantor {

namespace {

// trunc() into int range; NaN gives 0.
int TruncInt(float v) {
    // std::clamp passes NaN straight through, and converting NaN to int is undefined, so NaN is
    // caught first.
    if (std::isnan(v)) return 0;
    // Clamping in double, where both int limits are exact, keeps the cast from going out of range;
    // for example 3e9 gives 2147483647 and -2.7 gives -2.
    return int(std::clamp(std::trunc(double(v)), -2147483648.0, 2147483647.0));
}

} // namespace

TDraw2DState& Draw2DState() {
    static TDraw2DState state;
    return state;
}

void BeginDraw2D() {
    const TDraw2DState& s = Draw2DState();
    // Both are switched off first so that a mode from an earlier draw cannot linger; BLEND_NONE
    // and any unknown mode draw opaque.
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    switch (s.blend) {
    case BLEND_ALPHA:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BLEND_ADD:
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        break;
    case BLEND_MULTIPLY:
        glEnable(GL_BLEND);
        glBlendFunc(GL_ZERO, GL_SRC_COLOR);
        break;
    case BLEND_MODULATE2X:
        glEnable(GL_BLEND);
        // DST*SRC + SRC*DST is twice source times destination, so a 0.5 grey source leaves the
        // destination unchanged.
        glBlendFunc(GL_DST_COLOR, GL_SRC_COLOR);
        break;
    case BLEND_ALPHATEST:
        glEnable(GL_ALPHA_TEST);
        break;
    default:
        break;
    }
    glColor4f(s.color.x, s.color.y, s.color.z, s.color.w);
}

void EndDraw2D() {
    glColor4f(1, 1, 1, 1);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
}

void SetBlend(int mode) {
    Draw2DState().blend = mode;
}
int GetBlend() {
    return Draw2DState().blend;
}

void SetColor(const TVec4& color) {
    Draw2DState().color = color;
}
void SetColorf(float r, float g, float b, float a) {
    Draw2DState().color = {r, g, b, a};
}
TVec4 GetColor() {
    return Draw2DState().color;
}

void SetViewport(const TVec4* rect) {
    TDraw2DState& s = Draw2DState();
    // The state is stored before the context check, so GetViewport reports it even when nothing
    // reaches GL.
    s.hasviewport = rect != nullptr;
    if (rect) s.viewport = *rect;
    if (!HasGLContext()) return;
    if (!rect) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // For example, y 10 and height 100 in a 600-pixel window give a GL box that starts at row 600
    // - 100 - 10 = 490.
    glEnable(GL_SCISSOR_TEST);
    // GL counts scissor rows from the bottom of the window. A negative size
    // is an error to GL; it scissors everything away here.
    glScissor(TruncInt(rect->x), TruncInt(float(GraphicsHeight()) - rect->w - rect->y),
              std::max(0, TruncInt(rect->z)), std::max(0, TruncInt(rect->w)));
}

TVec4 GetViewport() {
    const TDraw2DState& s = Draw2DState();
    if (s.hasviewport) return s.viewport;
    // The window size is read on each call, so the answer follows resizes.
    return {0, 0, float(GraphicsWidth()), float(GraphicsHeight())};
}

} // namespace vantor
