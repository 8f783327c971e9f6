/*
 * Checks the font files that the baker produced and the engine embeds. The embedded bytes must
 * equal the files in the build directory. The DDS must hold a 128-byte header and 128x128 BGRA
 * texels of white premultiplied by coverage. Glyph cells must not overlap and must hold all the
 * ink, and the INI blocks must come in order. It also runs the baker program on a system font and
 * on bad arguments.
 */
#include "assets/texture_fixtures.h"
#include "render/font.h"
#include "render/font_fixture.h"
#include "startup/engine_startup.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace vantor::test {
namespace {

std::string BinaryDir() {
    const char* dir = std::getenv("VANTOR_BINARY_DIR");
    // Unset, paths begin at "/engine/..." and the reads come back empty, so the tests fail.
    return dir ? dir : "";
}

class FontBakerTest : public ::testing::Test {
  protected:
    void SetUp() override { InitializeEngine(); }
};

TEST_F(FontBakerTest, EmbedsTheBakedFilesWithTheirLengths) {
    for (const char* name : {"Arial9.ini", "Arial9.dds"}) {
        const std::string baked = ReadFile(BinaryDir() + "/engine/embedded/" + name);
        ASSERT_FALSE(baked.empty()) << name;
        EXPECT_EQ(EmbeddedBytes(name), baked) << name;
    }
    // The size is 128 + 128*128*4 = 65664 bytes, the same size the fallback bake must produce.
    EXPECT_EQ(EmbeddedBytes("Arial9.dds").size(), 128u + 128 * 128 * 4);
}

// White ink premultiplied by its coverage, so that text drawn without
// blending shows smoothed edges: grey at the edges, near white in the stems.
TEST_F(FontBakerTest, TextureIsWhiteInkPremultipliedByCoverage) {
    const std::string path = BinaryDir() + "/engine/embedded/Arial9.dds";
    const std::string dds = ReadFile(path);
    const std::string rgba = ImageRGBA(path); // ImageMagick reads the header we wrote
    ASSERT_EQ(rgba.size(), 128u * 128 * 4);
    ASSERT_EQ(dds.size(), 128 + rgba.size());
    int edge = 0, core = 0;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        // The DDS stores each texel as BGRA and ImageMagick returns RGBA, so the channels are
        // compared swapped. Each of B, G and R must then equal alpha, which is white premultiplied
        // by coverage.
        const auto* bgra = reinterpret_cast<const uint8_t*>(dds.data() + 128 + i);
        const auto* im = reinterpret_cast<const uint8_t*>(rgba.data() + i);
        ASSERT_EQ(std::vector<int>({im[0], im[1], im[2], im[3]}),
                  std::vector<int>({bgra[2], bgra[1], bgra[0], bgra[3]}))
            << "texel " << i / 4;
        ASSERT_EQ(std::vector<int>({bgra[0], bgra[1], bgra[2]}), std::vector<int>(3, bgra[3]))
            << "texel " << i / 4;
        // Alpha from 1 to 229 counts as edge, and 230 or more as core.
        edge += bgra[3] > 0 && bgra[3] < 230;
        core += bgra[3] >= 230;
    }
    EXPECT_GT(edge, 1000);
    EXPECT_GT(core, 300);
}

TEST_F(FontBakerTest, EveryVisibleGlyphHasInkOnlyInsideItsCell) {
    TGLFont font;
    ASSERT_EQ(font.LoadFontIni("incbin::Arial9.ini"), 1);
    const std::string dds = EmbeddedBytes("Arial9.dds");
    // owner records which glyph's cell claims each texel, so a second claim shows an overlap.
    std::vector<int> owner(128 * 128, -1);
    for (int n = 0; n < font.NUMFONTS; ++n) {
        const TGLFontInfo& g = font.F[n];
        int ink = 0;
        // Cell bounds are texture coordinates scaled by 128 and truncated, with the upper bound
        // exclusive.
        for (int y = int(g.y1 * 128); y < int(g.y2 * 128); ++y)
            for (int x = int(g.x1 * 128); x < int(g.x2 * 128); ++x) {
                EXPECT_EQ(owner[y * 128 + x], -1) << "cells " << n << " overlap";
                owner[y * 128 + x] = n;
                ink += dds[128 + (y * 128 + x) * 4 + 3] != 0;
            }
        // Glyph 0 is the space (code - 32 in IniAdvance), so it alone must be blank.
        EXPECT_EQ(ink > 0, n != 0) << "glyph " << n;
    }
    for (int t = 0; t < 128 * 128; ++t)
        if (owner[t] < 0) {
            ASSERT_EQ(dds[128 + t * 4 + 3], 0) << "stray ink at texel " << t;
        }
}

TEST_F(FontBakerTest, GlyphBlocksComeInAscendingOrder) {
    const std::string ini = EmbeddedBytes("Arial9.ini");
    size_t at = 0;
    for (int n = 0; n < 95; ++n) {
        // The leading newline keeps "1Char=" from matching inside "11Char=". Searching from after
        // the last hit forces blocks 0..94 to appear in ascending order.
        const size_t next = ini.find("\n" + std::to_string(n) + "Char=", at);
        ASSERT_NE(next, std::string::npos) << n;
        at = next + 1;
    }
}

TEST_F(FontBakerTest, BakesFromTheFallbackFontAndFailsCleanly) {
    const std::string baker = BinaryDir() + "/bin/fontbaker";
    TempDir dir;
    ASSERT_EQ(
        RunProgram({baker, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", dir.str(), "Sans"}),
        0);
    TGLFont font;
    ASSERT_EQ(font.LoadFontIni(dir.str() + "/Sans.ini"), 1);
    EXPECT_EQ(font.NUMFONTS, 95);
    EXPECT_EQ(ReadFile(dir.str() + "/Sans.dds").size(), 65664u);

    // A missing font must give a nonzero exit and leave no Arial9.ini in the output directory;
    // running with no arguments must also fail.
    EXPECT_NE(RunProgram({baker, dir.str() + "/missing.ttf", dir.str() + "/out"}), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "out" / "Arial9.ini"));
    EXPECT_NE(RunProgram({baker}), 0);
}

} // namespace
} // namespace vantor::test
