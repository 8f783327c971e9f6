#pragma once
// Immediate-mode 2D drawing into the current buffer: text, rectangles,
// points, lines and images, in pixels from the top-left, with a global
// colour, blend mode, scissor viewport and font.

#include "assets/texture.h"
#include "math/math.h"
#include "render/font.h"

#include <string>

namespace vantor {

enum TBlendMode {
    BLEND_NONE = 0,
    BLEND_ALPHA = 1,
    BLEND_ADD = 2,
    BLEND_MULTIPLY = 3,
    BLEND_MODULATE2X = 4,
    BLEND_ALPHATEST = 5,
};

void SetBlend(int mode);
int GetBlend();
void SetColor(const TVec4& color);
void SetColorf(float r, float g, float b, float a = 1.0f);
// The stored drawing colour (also the buffers' clear colour).
TVec4 GetColor();

// x, y, width, height in window pixels from the top-left; null switches
// the scissor test off.
void SetViewport(const TVec4* rect);
inline void SetViewport(const TVec4& rect) {
    SetViewport(&rect);
}
// The stored viewport, or the whole window.
TVec4 GetViewport();

// path + ".dds" and path + ".ini"; null when either fails.
Ref<TGLFont> LoadFont(const std::string& path);
void SetFont(TGLFont* font);
TGLFont* GetFont();
int FontHeight();
int TextWidth(const std::string& text);
// Without blending every glyph's cell covers what lies under it (text on a
// black backing); where neighbouring cells overlap, the brighter texel stays.
void DrawText(const std::string& text, int x, int y);

void DrawRect(int x, int y, int width, int height);
void Plot(int x, int y);
// Both end pixels are lit.
void DrawLine(int x1, int y1, int x2, int y2);
// -1 takes the texture's own size; a negative size mirrors the image.
void DrawImage(TTexture* texture, int x, int y, int width = -1, int height = -1);

} // namespace vantor
