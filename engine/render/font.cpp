/*
 * Measures and draws strings with a bitmap font, one textured quad per byte, using the glyph table
 * and the texture that Create loads. TextLen and DrawText move the pen the same way: a space adds
 * SpaceWidth, and any other byte adds A before its cell and C after it. Because both follow this
 * rule, a measured width matches the width that is drawn.
 */
#include "render/font.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdint>

namespace vantor {

int TGLFont::GetHeight() {
    // MaxHeight 0 means the height is not yet computed, so a font whose cells are all 0 high
    // rescans on every call; the clamp keeps the loop inside F.
    if (MaxHeight == 0)
        for (int n = 0; n < std::clamp(NUMFONTS, 0, kMaxGlyphs); ++n)
            MaxHeight = std::max(MaxHeight, F[n].Hgt);
    return MaxHeight;
}

int TGLFont::Create(const std::string& path) {
    // && stops at a failed texture, so the .ini is not read in that case.
    return LoadFontTexture(path + ".dds") && LoadFontIni(path + ".ini");
}

int TGLFont::LoadFontTexture(const std::string& path) {
    TexInd = LoadTexture(path, 0);
    return TexInd ? 1 : 0;
}

void TGLFont::DrawQuadRT(float x, float y, float w, float h, float z, float left, float right,
                         float top, float bottom) {
    glTexCoord2f(left, top);
    glVertex3f(x, y, -z);
    glTexCoord2f(right, top);
    glVertex3f(x + w, y, -z);
    glTexCoord2f(right, bottom);
    glVertex3f(x + w, y + h, -z);
    glTexCoord2f(left, bottom);
    glVertex3f(x, y + h, -z);
}

int TGLFont::TextLen(const std::string& text) {
    // Wide enough that no description's numbers can overflow the sum.
    int64_t width = 0;
    for (const char ch : text) {
        const unsigned char code = static_cast<unsigned char>(ch);
        if (code == ' ') {
            width += SpaceWidth;
            continue;
        }
        const TGLFontInfo& g = Glyph(code);
        // A glyph with A -1 and C 8 adds 7; Wid is not counted, so the width follows the pen and
        // not the cells.
        width += int64_t(g.A) + g.C;
    }
    return int(std::clamp<int64_t>(width, INT32_MIN, INT32_MAX));
}

void TGLFont::DrawText(float x, float y, const std::string& text, float z) {
    // Without a usable texture nothing is drawn and no GL state is touched.
    if (text.empty() || !TexInd || !TexInd->IsValid()) return;
    const int target = TexInd->Target();
    glEnable(target);
    TexInd->Bind(0);
    // Culling is off while the quads are sent and is switched on afterwards, whatever its state
    // was before.
    glDisable(GL_CULL_FACE);
    glBegin(GL_QUADS);
    float pen = x;
    for (const char ch : text) {
        const unsigned char code = static_cast<unsigned char>(ch);
        if (code == ' ') {
            pen += float(SpaceWidth);
            continue;
        }
        const TGLFontInfo& g = Glyph(code);
        // A is added before the quad, so a negative A pulls the cell left into the previous
        // glyph's room.
        pen += float(g.A);
        DrawQuadRT(pen, y, float(g.Wid), float(g.Hgt), z, g.x1, g.x2, g.y1, g.y2);
        pen += float(g.C);
    }
    glEnd();
    glEnable(GL_CULL_FACE);
    glDisable(target);
}

} // namespace vantor
