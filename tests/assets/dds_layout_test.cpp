/*
 * Unit tests for LayoutDDS. It reads a DDS file held in memory into a TDDSLayout and returns
 * DDS_OK, DDS_BAD or DDS_OVERRUN. The layout records the GL formats, the target, the width, the
 * number of levels to upload and a face, level, offset and size for each level. Check calls it
 * with quality 1 and a maximum side of 16384. Test files are built with DDSBytes. The default
 * fixture is a single-level 4x4 DXT1 whose data is one 8-byte block.
 */
#include "assets/dds_layout.h"

#include "assets/texture_fixtures.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

namespace vantor {
namespace {

using test::DDSBytes;
using test::TDDSFixture;

constexpr int kMax = 16384;

// A scratch layout stands in when the caller does not read the result, and the overrun text is
// filled only when asked for.
TDDSCheck Check(const std::string& file, TDDSLayout* layout = nullptr, int quality = 1,
                std::string* overrun = nullptr) {
    TDDSLayout scratch;
    return LayoutDDS(reinterpret_cast<const uint8_t*>(file.data()), file.size(), quality, kMax,
                     layout ? layout : &scratch, overrun);
}

TDDSFixture Uncompressed(uint32_t w, uint32_t h, uint32_t bits) {
    TDDSFixture f;
    // An empty FourCC selects uncompressed data. 0x41 adds an alpha flag to RGB for 32-bit pixels,
    // and 0x40 is RGB alone.
    f.width = w, f.height = h, f.pfflags = bits == 32 ? 0x41 : 0x40, f.fourcc = "";
    f.bitcount = bits;
    return f;
}

TDDSFixture Cube(const std::string& fourcc) {
    TDDSFixture f;
    f.fourcc = fourcc;
    f.caps1 = 0x1008;
    // The cube-map bit plus all six face bits.
    f.caps2 = 0x200 | 0xFC00;
    return f;
}

TEST(DDSLayout, BadFilesFailCleanly) {
    TDDSFixture dxt1;
    const std::string good = DDSBytes(dxt1, std::string(8, 'x'));
    ASSERT_EQ(Check(good), DDS_OK);

    // Data is padded to 4096 bytes, so only the changed header field can make the file fail.
    auto with = [](auto change) {
        TDDSFixture f;
        change(f);
        return DDSBytes(f, std::string(4096, 'x'));
    };
    TDDSFixture missingface = Cube("DXT1");
    // Clears one of the six face bits.
    missingface.caps2 &= ~0x2000u;
    // Case notes: a 4x4 chain holds at most 3 levels (4, 2, 1), so 4 is too many. 256x256 with 9
    // levels needs far more than 4096 bytes. A six-face DXT1 cube needs 6 x 8 = 48 bytes, so 47
    // falls short.
    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"empty", ""},
        {"three bytes", "DDS"},
        {"bad magic", "XDS " + good.substr(4)},
        {"header cut short", good.substr(0, 100)},
        {"no data", good.substr(0, 128)},
        {"one block short", good.substr(0, good.size() - 1)},
        {"claims more than it holds",
         with([](auto& f) { f.width = f.height = 256, f.mipcount = 9; })},
        {"zero width", with([](auto& f) { f.width = 0; })},
        {"absurd width", with([](auto& f) { f.width = 0x7FFFFFFF; })},
        {"absurd height", with([](auto& f) { f.height = 0xFFFFFFFF; })},
        {"more levels than 1x1", with([](auto& f) { f.mipcount = 4; })},
        {"height 1", with([](auto& f) { f.height = 1; })},
        {"volume", with([](auto& f) { f.caps2 = 0x200000; })},
        {"other code", with([](auto& f) { f.fourcc = "ATI2"; })},
        {"16-bit pixels", DDSBytes(Uncompressed(4, 4, 16), std::string(4096, 'x'))},
        {"odd masks", with([](auto& f) { f = Uncompressed(4, 4, 32), f.masks[0] = 0xFF00; })},
        {"cube missing a face", DDSBytes(missingface, std::string(48, 'x'))},
        {"cube cut short", DDSBytes(Cube("DXT1"), std::string(47, 'x'))},
    };
    // Each malformed file must come back as DDS_BAD, not DDS_OK or an overrun.
    for (const auto& c : cases)
        EXPECT_EQ(Check(c.file), DDS_BAD) << c.what;
}

TEST(DDSLayout, UncompressedFlatFileCutShortNamesTheLevel) {
    TDDSFixture f = Uncompressed(8, 8, 32);
    f.mipcount = 2;
    std::string text;
    // Level 0 is 256 bytes, level 1 64 bytes: one byte is missing.
    EXPECT_EQ(Check(DDSBytes(f, std::string(319, 'x')), nullptr, 1, &text), DDS_OVERRUN);
    // The text gives the second level's offset (256), its size (64) and the bytes present (319).
    EXPECT_EQ(text, "256, 64, 319");
}

TEST(DDSLayout, FormatsFromTheHeader) {
    TDDSFixture dxt1a;
    // 0x5 adds the alpha flag to the FourCC flag, which turns DXT1 into its RGBA form.
    dxt1a.pfflags = 0x5;
    TDDSFixture dxt3, dxt5, rgba = Uncompressed(4, 4, 32), rgb = Uncompressed(4, 4, 24);
    dxt3.fourcc = "DXT3", dxt5.fourcc = "DXT5";
    TDDSFixture abgr = rgba;
    // Red in the low byte and blue in the third byte make the data RGBA. The default masks give
    // BGRA.
    abgr.masks[0] = 0xFF, abgr.masks[2] = 0xFF0000;
    const struct {
        TDDSFixture desc;
        int internal, dataformat;
        size_t size;
    } cases[] = {
        {TDDSFixture{}, GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 0, 8},
        {dxt1a, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 8},
        {dxt3, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 16},
        {dxt5, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 16},
        {rgba, GL_RGBA8, GL_BGRA, 64},
        {abgr, GL_RGBA8, GL_RGBA, 64},
        {rgb, GL_RGB8, GL_BGR, 48},
    };
    for (const auto& c : cases) {
        TDDSLayout layout;
        ASSERT_EQ(Check(DDSBytes(c.desc, std::string(c.size, 'x')), &layout), DDS_OK);
        EXPECT_EQ(layout.internal, c.internal);
        EXPECT_EQ(layout.dataformat, c.dataformat);
        ASSERT_EQ(layout.levels.size(), 1u);
        EXPECT_EQ(layout.levels[0].size, c.size);
    }
}

// Sizes of the DXT5 levels of a square of side `side`, down to 1x1.
size_t ChainBytes(int side, int levels) {
    size_t total = 0;
    // The side halves but never drops below 1, so levels past 1x1 are each counted as one block.
    for (int k = 0; k<levels; ++k, side = side> 1 ? side / 2 : 1)
        total += size_t((side + 3) / 4) * ((side + 3) / 4) * 16;
    return total;
}

TEST(DDSLayout, QualityDropsOnlyTheLargeLevels) {
    const struct {
        int side, levels, quality;
        int width, uploaded;
    } cases[] = {
        {512, 10, 1, 512, 10}, {512, 10, 2, 256, 9}, {512, 10, 3, 128, 8},
        {512, 10, 9, 64, 7},   {64, 7, 5, 64, 7},    {512, 1, 3, 512, 1},
    };
    // In these cases quality q drops q - 1 top levels but stops at 64 wide. A 64-wide file and a
    // single-level file are not reduced.
    for (const auto& c : cases) {
        TDDSFixture f;
        f.fourcc = "DXT5", f.width = f.height = c.side, f.mipcount = c.levels;
        TDDSLayout layout;
        ASSERT_EQ(
            Check(DDSBytes(f, std::string(ChainBytes(c.side, c.levels), 'x')), &layout, c.quality),
            DDS_OK);
        EXPECT_EQ(layout.width, c.width) << c.side << " q" << c.quality;
        EXPECT_EQ(layout.uploaded, c.uploaded) << c.side << " q" << c.quality;
        EXPECT_EQ(layout.levels.front().level, 0);
        // Skipped levels are still stepped over.
        EXPECT_EQ(layout.levels.back().offset + layout.levels.back().size,
                  ChainBytes(c.side, c.levels));
    }
}

TEST(DDSLayout, CubeFacesFollowEachOtherWithTheirChains) {
    TDDSFixture f = Cube("DXT1");
    f.width = f.height = 128, f.mipcount = 2;
    // At 128 wide a DXT1 level is 32 x 32 blocks of 8 bytes, and level 1 is 16 x 16 blocks.
    const size_t face = 32 * 32 * 8 + 16 * 16 * 8;
    TDDSLayout layout;
    // Compressed faces are uploaded whole, whatever the quality.
    ASSERT_EQ(Check(DDSBytes(f, std::string(6 * face, 'x')), &layout, 2), DDS_OK);
    EXPECT_EQ(layout.target, GL_TEXTURE_CUBE_MAP);
    ASSERT_EQ(layout.levels.size(), 12u);
    // Levels are listed face by face, so entry 2 is face 1, level 0, starting exactly one face in.
    EXPECT_EQ(layout.levels[2].face, 1);
    EXPECT_EQ(layout.levels[2].offset, face);
    // The last entry is face 5's second level.
    EXPECT_EQ(layout.levels[11].level, 1);
}

} // namespace
} // namespace vantor
