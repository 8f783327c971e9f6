#pragma once
// Renders glyphs with FreeType into fixed-height cells: anti-aliased
// coverage, hinted and on whole pixels.

#include <cstdint>
#include <string>
#include <vector>

namespace fontbaker {

struct TGlyphCell {
    int code = 0;
    int a = 0;                  // pen offset before the cell
    int c = 0;                  // pen advance after the cell
    int width = 0;              // cell width
    int height = 0;             // cell height
    int clipped = 0;            // ink columns or rows that did not fit
    std::vector<uint8_t> alpha; // width * height coverage, rows top-down
};

struct TRasterResult {
    std::vector<TGlyphCell> cells;
    int spacewidth = 0;
    std::string error; // empty on success
};

// Codes first..last at pixelsize pixels per em, each in a cell `height`
// pixels high.
TRasterResult RasterizeGlyphs(const std::string& fontpath, int pixelsize, int height, int first,
                              int last);

} // namespace fontbaker
