#pragma once
// The two files of a bitmap font: the ".ini" description and the ".dds"
// texture (uncompressed 32-bit with alpha, no mipmaps).

#include "glyph_atlas.h"
#include "glyph_raster.h"

#include <string>

namespace fontbaker {

// Glyph blocks are written in ascending order: readers find keys by
// containment, so "1A=" must come before "11A=".
std::string FontIni(const TRasterResult& glyphs, const TAtlas& atlas);
std::string FontDds(const TAtlas& atlas);

} // namespace fontbaker
