#pragma once
// Bitmap fonts: one texture with every glyph and an ".ini" description of
// where each glyph lies and how far the pen moves.

#include "assets/texture.h"
#include "core/object.h"

#include <array>
#include <string>
#include <vector>

namespace vantor {

struct TGLFontInfo {
    int A = 0;                            // pen offset before the glyph (may be negative)
    int C = 0;                            // pen advance after the glyph
    int Wid = 0;                          // cell width in pixels
    int Hgt = 0;                          // cell height in pixels
    std::string char_;                    // the description's "char": the character code as text
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0; // the cell in the texture, 0..1
};

class TGLFont : public TObject {
  public:
    static constexpr int kMaxGlyphs = 255;

    std::array<TGLFontInfo, kMaxGlyphs> F;
    // Character code -> glyph index; codes without a glyph (and 0, and
    // anything above 254) use glyph 0.
    std::array<int, kMaxGlyphs> CharLookup{};
    int NUMFONTS = 0;
    Ref<TTexture> TexInd;
    int SpaceWidth = 0;
    int MaxHeight = 0;
    std::vector<std::string> ini_lines;

    // The tallest cell, cached on first use.
    virtual int GetHeight();
    // Loads path + ".dds" and path + ".ini"; 1 when both load.
    virtual int Create(const std::string& path);
    virtual void DrawQuadRT(float x, float y, float w, float h, float z, float left, float right,
                            float top, float bottom);
    virtual int LoadFontTexture(const std::string& path);
    // The value of the first line containing key, with "," read as ".";
    // "" when no line has it.
    virtual std::string GetIniLineByKey(const std::string& key);
    virtual int LoadFontIni(const std::string& path);
    // Width in pixels; text is measured byte by byte.
    virtual int TextLen(const std::string& text);
    // Top-left at (x, y), at depth -z.
    virtual void DrawText(float x, float y, const std::string& text, float z);

    // The glyph a character code draws with.
    const TGLFontInfo& Glyph(unsigned char code) const {
        return F[code < kMaxGlyphs ? CharLookup[code] : 0];
    }
};

} // namespace vantor
