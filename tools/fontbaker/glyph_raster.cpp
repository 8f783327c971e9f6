#include "glyph_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <memory>

namespace fontbaker {

namespace {

struct TFreeTypeDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using TLibrary = std::unique_ptr<FT_LibraryRec_, TFreeTypeDeleter>;
using TFace = std::unique_ptr<FT_FaceRec_, TFreeTypeDeleter>;

int Pixels26_6(FT_Pos v) {
    return int((v + 32) >> 6);
}

// The font's own advance rounded to whole pixels, whatever the hinter made
// of the outline.
int Advance(const FT_GlyphSlot slot) {
    return int((slot->linearHoriAdvance + 0x8000) >> 16);
}

// One pixel of room left of the pen, so ink that starts a pixel early
// (as in "j") keeps its column; the right margin is one or two pixels.
constexpr int kLeftMargin = 1;

// Copies the rendered bitmap into a cell whose baseline is at row `baseline`.
TGlyphCell MakeCell(const FT_GlyphSlot slot, int code, int height, int baseline) {
    const FT_Bitmap& bm = slot->bitmap;
    const int advance = Advance(slot);
    const int inkright = slot->bitmap_left + int(bm.width) + kLeftMargin;
    TGlyphCell cell;
    cell.code = code;
    cell.a = -kLeftMargin;
    cell.c = advance + kLeftMargin;
    cell.width = advance + (inkright > advance + 2 ? 3 : 2);
    cell.height = height;
    cell.alpha.assign(size_t(cell.width) * height, 0);
    for (int row = 0; row < int(bm.rows); ++row) {
        const int y = baseline - slot->bitmap_top + row;
        for (int col = 0; col < int(bm.width); ++col) {
            const int x = slot->bitmap_left + kLeftMargin + col;
            const uint8_t v = bm.buffer[row * bm.pitch + col];
            if (v == 0) continue;
            if (x < 0 || x >= cell.width || y < 0 || y >= height) {
                ++cell.clipped;
                continue;
            }
            cell.alpha[size_t(y) * cell.width + x] = v;
        }
    }
    return cell;
}

} // namespace

TRasterResult RasterizeGlyphs(const std::string& fontpath, int pixelsize, int height, int first,
                              int last) {
    TRasterResult result;
    FT_Library rawlibrary = nullptr;
    if (FT_Init_FreeType(&rawlibrary)) {
        result.error = "cannot start FreeType";
        return result;
    }
    TLibrary library(rawlibrary);
    FT_Face rawface = nullptr;
    if (FT_New_Face(library.get(), fontpath.c_str(), 0, &rawface)) {
        result.error = "cannot open font " + fontpath;
        return result;
    }
    TFace face(rawface);
    if (FT_Set_Pixel_Sizes(face.get(), 0, pixelsize)) {
        result.error = "cannot set the pixel size";
        return result;
    }
    // Centre the font's ascent and descent in the cell.
    const int ascent = Pixels26_6(face->size->metrics.ascender);
    const int descent = -Pixels26_6(face->size->metrics.descender);
    const int baseline = std::max(0, (height - ascent - descent) / 2) + ascent;

    for (int code = first; code <= last; ++code) {
        const FT_UInt index = FT_Get_Char_Index(face.get(), FT_ULong(code));
        // The auto-hinter snaps vertical stems to whole pixels as well as
        // horizontal ones, which keeps "t", "l" and "i" apart at 9 pt; the
        // TrueType interpreter leaves vertical stems grey across two columns.
        if (FT_Load_Glyph(face.get(), index,
                          FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL | FT_LOAD_FORCE_AUTOHINT)) {
            result.error = "cannot render character " + std::to_string(code);
            return result;
        }
        result.cells.push_back(MakeCell(face->glyph, code, height, baseline));
        if (code == ' ') result.spacewidth = Advance(face->glyph);
    }
    return result;
}

} // namespace fontbaker
