#include "render/draw2d.h"

#include "platform/graphics.h"
#include "render/draw2d_state.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdint>

namespace vantor {

namespace {

// Pixel centres, so points and line ends land on the pixel they name.
void Vertex(int64_t x, int64_t y) {
    glVertex2d(double(x) + 0.5, double(y) + 0.5);
}

int ClampInt(int64_t v) {
    return int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// First and last pixel of a span `size` pixels from `start`; negative sizes
// reach back from `start`, as the quad of the same size would.
void Span(int start, int size, int* first, int* last) {
    const int64_t end = int64_t(start) + size;
    *first = ClampInt(size > 0 ? start : end);
    *last = ClampInt(size > 0 ? end - 1 : int64_t(start) - 1);
}

} // namespace

void Plot(int x, int y) {
    if (!HasGLContext()) return;
    BeginDraw2D();
    glBegin(GL_POINTS);
    Vertex(x, y);
    glEnd();
    EndDraw2D();
}

void DrawLine(int x1, int y1, int x2, int y2) {
    if (x1 == x2 && y1 == y2) {
        Plot(x1, y1);
        return;
    }
    if (!HasGLContext()) return;
    BeginDraw2D();
    glBegin(GL_LINES);
    Vertex(x1, y1);
    Vertex(x2, y2);
    glEnd();
    // Rasterisers may leave either end pixel out (the diamond-exit rule
    // drops the last one; llvmpipe drops the first of some vertical lines).
    glBegin(GL_POINTS);
    Vertex(x1, y1);
    Vertex(x2, y2);
    glEnd();
    EndDraw2D();
}

void DrawRect(int x, int y, int w, int h) {
    if (w == 0 || h == 0) return;
    if (w == 1 || h == 1) {
        // A single row or column: a line lights exactly its pixels.
        int x1, x2, y1, y2;
        Span(x, w, &x1, &x2);
        Span(y, h, &y1, &y2);
        DrawLine(x1, y1, x2, y2);
        return;
    }
    if (!HasGLContext()) return;
    const TVec2 s = Draw2DState().texscale;
    BeginDraw2D();
    glFrontFace((w < 0) != (h < 0) ? GL_CW : GL_CCW);
    glDisable(GL_CULL_FACE);
    const double x2 = double(x) + w, y2 = double(y) + h;
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2d(x, y);
    glTexCoord2f(0, s.y);
    glVertex2d(x, y2);
    glTexCoord2f(s.x, s.y);
    glVertex2d(x2, y2);
    glTexCoord2f(s.x, 0);
    glVertex2d(x2, y);
    glEnd();
    EndDraw2D();
    glFrontFace(GL_CCW);
    glEnable(GL_CULL_FACE);
}

void DrawImage(TTexture* texture, int x, int y, int w, int h) {
    if (!texture || !HasGLContext()) return;
    if (w == -1) w = texture->Width(0);
    if (h == -1) h = texture->Height(0);
    TDraw2DState& state = Draw2DState();
    const int target = texture->Target();
    // Rectangle textures are addressed in texels.
    if (target == GL_TEXTURE_RECTANGLE_ARB)
        state.texscale = {float(texture->Width(0)), float(texture->Height(0))};
    glEnable(target);
    texture->Bind(0);
    DrawRect(x, y, w, h);
    glDisable(target);
    state.texscale = {1, 1};
}

} // namespace vantor
