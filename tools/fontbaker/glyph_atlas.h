#pragma once
// Packs glyph cells into one square RGBA texture, in order, row by row.

#include "glyph_raster.h"

#include <cstdint>
#include <vector>

namespace fontbaker {

struct TPlacedCell {
    int x = 0, y = 0; // top-left texel
};

struct TAtlas {
    int size = 0;
    std::vector<uint8_t> bgra; // size * size pixels, rows top-down, B G R A
    std::vector<TPlacedCell> places;
};

// False when the cells do not fit. Colour and alpha both hold the coverage
// (white ink, premultiplied): text drawn without blending shows its smoothed
// edges on the black of its cell, and texels without ink are all zero.
bool PackAtlas(const std::vector<TGlyphCell>& cells, int size, TAtlas* atlas);

} // namespace fontbaker
