// fontbaker FONT.ttf OUTPUT-DIR [NAME]: writes NAME.ini and NAME.dds (NAME
// defaults to "Arial9"), the engine's default bitmap font.

#include "font_files.h"
#include "glyph_atlas.h"
#include "glyph_raster.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// 9 pt at 96 dpi; the font's ascent and descent then sit inside 17 rows.
constexpr int kPixelSize = 12;
constexpr int kSmallestPixelSize = 8;
constexpr int kCellHeight = 17;
constexpr int kTextureSize = 128;
constexpr int kFirstCode = 32, kLastCode = 126;

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out.flush());
}

int Fail(const std::string& text) {
    std::fprintf(stderr, "fontbaker: %s\n", text.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) return Fail("usage: fontbaker FONT.ttf OUTPUT-DIR [NAME]");
    const std::filesystem::path dir = argv[2];
    const std::string name = argc > 3 ? argv[3] : "Arial9";

    // The largest size up to 9 pt whose glyphs fit the texture: wide faces
    // such as DejaVu Sans need a pixel less.
    fontbaker::TRasterResult glyphs;
    fontbaker::TAtlas atlas;
    int size = kPixelSize;
    for (; size >= kSmallestPixelSize; --size) {
        glyphs = fontbaker::RasterizeGlyphs(argv[1], size, kCellHeight, kFirstCode, kLastCode);
        if (!glyphs.error.empty()) return Fail(glyphs.error);
        if (fontbaker::PackAtlas(glyphs.cells, kTextureSize, &atlas)) break;
    }
    if (size < kSmallestPixelSize)
        return Fail("the glyphs do not fit a " + std::to_string(kTextureSize) + " texture");
    for (const fontbaker::TGlyphCell& cell : glyphs.cells)
        if (cell.clipped)
            std::fprintf(stderr, "fontbaker: character %d loses %d ink pixels\n", cell.code,
                         cell.clipped);

    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!WriteFile(dir / (name + ".ini"), fontbaker::FontIni(glyphs, atlas)) ||
        !WriteFile(dir / (name + ".dds"), fontbaker::FontDds(atlas)))
        return Fail("cannot write into " + dir.string());
    return 0;
}
