#include "render/draw2d.h"

#include "platform/graphics.h"
#include "render/draw2d_state.h"
#include "runtime/error.h"

#include <GL/glew.h>

namespace vantor {

namespace {

// The current font, installing the embedded one when none is set yet.
TGLFont* CurrentFont() {
    TDraw2DState& s = Draw2DState();
    if (!s.font) s.font = LoadFont("incbin::Arial9");
    return s.font.get();
}

} // namespace

Ref<TGLFont> LoadFont(const std::string& path) {
    Ref<TGLFont> font = MakeRef<TGLFont>();
    if (!font->Create(path)) return nullptr;
    return font;
}

void SetFont(TGLFont* font) {
    Draw2DState().font = font;
}

TGLFont* GetFont() {
    return Draw2DState().font.get();
}

int FontHeight() {
    TGLFont* font = CurrentFont();
    return font ? font->GetHeight() : 0;
}

int TextWidth(const std::string& text) {
    TGLFont* font = CurrentFont();
    return font ? font->TextLen(text) : 0;
}

void DrawText(const std::string& text, int x, int y) {
    TGLFont* font = CurrentFont();
    if (!font) RuntimeError("Failed to load default font.");
    if (text.empty() || !HasGLContext()) return;
    BeginDraw2D();
    font->DrawText(float(x), float(y), text, 0);
    if (Draw2DState().blend == BLEND_NONE) {
        // Cells reach into their neighbours' room (overhangs, as on "t" and
        // "/"), and each opaque cell covers the edge of the glyph before it:
        // a second pass brings back the brighter texel of every cell.
        glEnable(GL_BLEND);
        glBlendEquation(GL_MAX);
        font->DrawText(float(x), float(y), text, 0);
        glBlendEquation(GL_FUNC_ADD);
    }
    EndDraw2D();
}

} // namespace vantor
