/*
 * Serialises the glyph cells and their packed atlas into the font's two files. FontIni writes INI
 * text: a header, the glyph count and space width, then for glyph n the keys nChar, nA, nC, nWid
 * and nHgt, and the texture edges nX1 to nY2 as fractions of the atlas size. glyphs.cells and
 * atlas.places are read in parallel by index, as PackAtlas leaves them. FontDds writes a DDS
 * header for an uncompressed 32-bit texture with alpha and then appends the atlas bytes as they
 * are.
 */
#include "font_files.h"

#include <cstdint>
#include <cstdio>

namespace fontbaker {

namespace {

void Line(std::string& out, const std::string& key, const std::string& value) {
    out += key + "=" + value + "\n";
}

// Texel edges are multiples of 1/size; seven decimals keep them exact for
// sizes up to 128.
std::string Fraction(int texels, int size) {
    char text[32];
    // For example, 5 texels of a 128 texture prints "0.0390625".
    std::snprintf(text, sizeof text, "%.7f", double(texels) / size);
    return text;
}

// Least significant byte first, the little-endian order of DDS fields.
void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out += char((v >> (8 * i)) & 0xFF);
}

} // namespace

std::string FontIni(const TRasterResult& glyphs, const TAtlas& atlas) {
    std::string out = "[Header]\nMajorVer=1\nMinorVer=0\n\n[FontData]\n";
    Line(out, "NumFont", std::to_string(glyphs.cells.size()));
    Line(out, "SpaceWidth", std::to_string(glyphs.spacewidth));
    for (size_t n = 0; n < glyphs.cells.size(); ++n) {
        const TGlyphCell& cell = glyphs.cells[n];
        const TPlacedCell& at = atlas.places[n];
        const std::string k = std::to_string(n);
        Line(out, k + "Char", std::to_string(cell.code));
        Line(out, k + "A", std::to_string(cell.a));
        Line(out, k + "C", std::to_string(cell.c));
        Line(out, k + "Wid", std::to_string(cell.width));
        Line(out, k + "Hgt", std::to_string(cell.height));
        Line(out, k + "X1", Fraction(at.x, atlas.size));
        Line(out, k + "Y1", Fraction(at.y, atlas.size));
        // The right and bottom edges lie one past the last texel, so the coordinates span exactly
        // the cell.
        Line(out, k + "X2", Fraction(at.x + cell.width, atlas.size));
        Line(out, k + "Y2", Fraction(at.y + cell.height, atlas.size));
    }
    return out;
}

std::string FontDds(const TAtlas& atlas) {
    enum : uint32_t {
        DDSD_CAPS = 0x1,
        DDSD_HEIGHT = 0x2,
        DDSD_WIDTH = 0x4,
        DDSD_PITCH = 0x8,
        DDSD_PIXELFORMAT = 0x1000,
        DDPF_ALPHAPIXELS = 0x1,
        DDPF_RGB = 0x40,
        DDSCAPS_TEXTURE = 0x1000,
    };
    const uint32_t size = uint32_t(atlas.size);
    std::string out = "DDS ";
    PutU32(out, 124);
    PutU32(out, DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT);
    PutU32(out, size); // height
    PutU32(out, size); // width
    // Pitch is bytes per row: 128 texels give 512.
    PutU32(out, size * 4);
    PutU32(out, 0); // depth
    PutU32(out, 0); // mipmap count
    // The eleven reserved header words.
    for (int i = 0; i < 11; ++i)
        PutU32(out, 0);
    PutU32(out, 32); // pixel format size
    PutU32(out, DDPF_RGB | DDPF_ALPHAPIXELS);
    PutU32(out, 0); // four-cc
    // 32 bits per pixel. Read as a little-endian word, the masks pick R, G, B and A from bytes
    // stored B G R A.
    PutU32(out, 32);
    PutU32(out, 0x00FF0000);
    PutU32(out, 0x0000FF00);
    PutU32(out, 0x000000FF);
    PutU32(out, 0xFF000000);
    PutU32(out, DDSCAPS_TEXTURE);
    for (int i = 0; i < 4; ++i) // caps 2 to 4, reserved
        PutU32(out, 0);
    out.append(reinterpret_cast<const char*>(atlas.bgra.data()), atlas.bgra.size());
    return out;
}

} // namespace fontbaker
