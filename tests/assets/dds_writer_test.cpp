/*
 * Tests of SaveDDS that read back the bytes it writes. LayoutDDS checks the mip chain, squish
 * decodes compressed level 0, and ImageMagick must identify and decode the file. The 128-byte
 * header is checked field by field through Field. Channel splits RGBA runs so each channel gets
 * its own error limit. SetUp calls InitializeEngine before each test.
 */
#include "assets/dds_layout.h"
#include "assets/dds_writer.h"

#include "assets/texture_fixtures.h"
#include "startup/engine_startup.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <squish.h>

namespace vantor {
namespace {

// A smooth picture with a varying alpha.
Ref<TPixmap> Gradient(int w, int h) {
    // Red rises across, green rises down, blue is fixed at 96 and alpha rises along the diagonal.
    // At x = 32 of 64 red is 32 * 255 / 64 = 127.
    auto p = MakeRef<TPixmap>(w, h, PF_RGBA8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* t = p->Row(y) + 4 * x;
            t[0] = uint8_t(x * 255 / w), t[1] = uint8_t(y * 255 / h), t[2] = 96;
            t[3] = uint8_t((x + y) * 255 / (w + h));
        }
    return p;
}

// Reads a little-endian 32-bit value at byte offset at.
uint32_t Field(const std::string& file, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(uint8_t(file[at + i])) << (8 * i);
    return v;
}

const uint8_t* Bytes(const std::string& s) {
    return reinterpret_cast<const uint8_t*>(s.data());
}

// Channel c of every pixel of an RGBA run.
std::string Channel(const std::string& rgba, int c) {
    std::string out;
    for (size_t i = c; i < rgba.size(); i += 4)
        out.push_back(rgba[i]);
    return out;
}

class DDSWriter : public ::testing::Test {
  protected:
    void SetUp() override { InitializeEngine(); }
    test::TempDir dir_;
};

TEST_F(DDSWriter, LevelZeroDecodesCloseToTheSource) {
    const struct {
        int format, squishflag;
        int colourmax, alphamax; // largest channel error allowed
    } cases[] = {
        {DDS_DXT1, squish::kDxt1, 24, 255},
        {DDS_DXT3, squish::kDxt3, 24, 8},
        {DDS_DXT5, squish::kDxt5, 24, 4},
        {DDS_UNCOMPRESSED, 0, 0, 0},
    };
    Ref<TPixmap> source = Gradient(64, 64);
    const std::string want(source->pixels.begin(), source->pixels.end());
    for (const auto& c : cases) {
        const std::string path = dir_.str() + "/out" + std::to_string(c.format) + ".dds";
        ASSERT_EQ(SaveDDS(*source, path, c.format, DDS_MIPMAPS), 1);
        const std::string file = test::ReadFile(path);
        TDDSLayout layout;
        ASSERT_EQ(LayoutDDS(Bytes(file), file.size(), 1, 16384, &layout), DDS_OK) << c.format;
        // 64 down to 1 is seven levels.
        EXPECT_EQ(layout.mipcount, 7);
        // The chain must end exactly at the end of the file, after the 128-byte header.
        EXPECT_EQ(layout.levels.back().offset + layout.levels.back().size, file.size() - 128);

        std::string got(want.size(), '\0');
        const uint8_t* level0 = Bytes(file) + 128;
        if (c.format == DDS_UNCOMPRESSED) {
            // Uncompressed data is stored blue, green, red, alpha, so red and blue are swapped
            // back.
            for (size_t i = 0; i < got.size(); i += 4) {
                got[i] = level0[i + 2], got[i + 1] = level0[i + 1];
                got[i + 2] = level0[i], got[i + 3] = level0[i + 3];
            }
        } else {
            squish::DecompressImage(reinterpret_cast<squish::u8*>(got.data()), 64, 64, level0,
                                    c.squishflag);
        }
        for (int ch = 0; ch < 4; ++ch) {
            const std::string a = Channel(got, ch), b = Channel(want, ch);
            const test::TDiff diff = test::Compare(Bytes(a), Bytes(b), a.size());
            EXPECT_LE(diff.max, ch == 3 ? c.alphamax : c.colourmax) << c.format << " ch " << ch;
        }
        // ImageMagick reads the file as well.
        EXPECT_EQ(test::Identify(path), "DDS 64x64");
        const std::string magick = test::ImageRGBA(path);
        ASSERT_EQ(magick.size(), want.size());
        // Only green is compared with ImageMagick's decoding.
        const std::string a = Channel(magick, 1), b = Channel(want, 1);
        EXPECT_LE(test::Compare(Bytes(a), Bytes(b), a.size()).max, c.colourmax) << c.format;
    }
}

TEST_F(DDSWriter, HeaderPadsToBlocksAndDescribesThePixels) {
    // A 6x5 picture is padded to 8x8, the next multiple of the 4-texel block.
    auto rgb = MakeRef<TPixmap>(6, 5, PF_RGB888);
    const struct {
        int format, flags;
        uint32_t dwflags, pitch, mips, pfflags, fourcc, bits;
        size_t size;
    } cases[] = {
        {DDS_UNCOMPRESSED, 0, 0x100F, 8 * 8 * 3, 1, 64, 0, 24, 128 + 192},
        {DDS_DXT5, DDS_MIPMAPS, 0x81007, 64, 4, 4, 0x35545844, 0, 128 + 64 + 16 * 3},
        {DDS_DXT1, 0, 0x81007, 32, 1, 4, 0x31545844, 0, 128 + 32},
    };
    for (const auto& c : cases) {
        const std::string path = dir_.str() + "/pad.dds";
        ASSERT_EQ(SaveDDS(*rgb, path, c.format, c.flags), 1);
        const std::string f = test::ReadFile(path);
        ASSERT_EQ(f.size(), c.size) << c.format;
        EXPECT_EQ(f.substr(0, 4), "DDS ");
        // Offsets count from the start of the file, so each header field sits 4 bytes past its
        // place in the 124-byte header.
        EXPECT_EQ(Field(f, 4), 124u);
        EXPECT_EQ(Field(f, 8), c.dwflags);
        EXPECT_EQ(Field(f, 12), 8u);
        EXPECT_EQ(Field(f, 16), 8u);
        EXPECT_EQ(Field(f, 20), c.pitch);
        EXPECT_EQ(Field(f, 28), c.mips);
        EXPECT_EQ(Field(f, 76), 32u);
        EXPECT_EQ(Field(f, 80), c.pfflags);
        EXPECT_EQ(Field(f, 84), c.fourcc);
        EXPECT_EQ(Field(f, 88), c.bits);
        EXPECT_EQ(Field(f, 92), 0x00FF0000u);
        EXPECT_EQ(Field(f, 104), 0xFF000000u);
        EXPECT_EQ(Field(f, 108), 0x1000u);
    }
}

TEST_F(DDSWriter, FadedLevelsBlendTowardsTheAverage) {
    // Left half red, right half blue: the average is (127, 0, 127).
    auto p = MakeRef<TPixmap>(32, 32, PF_RGBA8888);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            uint8_t* t = p->Row(y) + 4 * x;
            t[0] = x < 16 ? 255 : 0, t[2] = x < 16 ? 0 : 255, t[3] = 255;
        }
    const std::string path = dir_.str() + "/fade.dds";
    // Levels 32, 16, 8, 4, 2, 1: the fourth (4x4) is 3/6 of the way.
    ASSERT_EQ(SaveDDS(*p, path, DDS_UNCOMPRESSED, DDS_MIPMAPS | DDS_FADEMIPMAPS), 1);
    const std::string f = test::ReadFile(path);
    // Level 3 starts after the header and levels 0 to 2, at 4 bytes per pixel.
    const size_t level3 = 128 + 4 * (32 * 32 + 16 * 16 + 8 * 8);
    // The bytes are stored blue, green, red, alpha, so offset +2 is red: (765 + 381) / 6 = 191.
    // Blue at +0 is 381 / 6 = 63.
    EXPECT_EQ(uint8_t(f[level3 + 2]), (255 * 3 + 127 * 3) / 6); // red of the first pixel
    EXPECT_EQ(uint8_t(f[level3 + 0]), (0 * 3 + 127 * 3) / 6);   // its blue
    // Level 2 is not faded.
    EXPECT_EQ(uint8_t(f[128 + 4 * (32 * 32 + 16 * 16) + 2]), 255);
}

} // namespace
} // namespace vantor
