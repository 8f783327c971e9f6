/*
 * Tests of DDS textures on a real GL context. Files come from three sources: ImageMagick,
 * hand-built headers from TDDSFixture and DDSBytes, and SaveDDS. Each is loaded with LoadTexture,
 * read back with GetPixels and compared with test::Compare under per-case limits. MaxLevel reads
 * GL_TEXTURE_MAX_LEVEL to count the uploaded mip levels. Texture quality is set to 1 in both SetUp
 * and TearDown, so a test that changes it cannot affect the next one.
 */
#include "assets/dds_writer.h"
#include "assets/texture.h"
#include "assets/texture_api.h"

#include "assets/texture_fixtures.h"
#include "platform/filesystem.h"
#include "runtime/error.h"
#include "support/gl_context.h"
#include "support/test_support.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

namespace vantor {
namespace {

const uint8_t* Bytes(const std::string& s) {
    return reinterpret_cast<const uint8_t*>(s.data());
}

// The texture is left bound. Level stays -1 if the query writes nothing.
int MaxLevel(TTexture* t) {
    GLint level = -1;
    glBindTexture(t->Target(), t->Index());
    glGetTexParameteriv(t->Target(), GL_TEXTURE_MAX_LEVEL, &level);
    return level;
}

class DDSTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(test::RequireGLContext());
        // Quality 1 loads every level at full size.
        SetTextureQuality(1);
    }
    void TearDown() override { SetTextureQuality(1); }
    test::TempDir dir_;
};

TEST_F(DDSTest, ImageMagickFilesLoadCloseToTheirSource) {
    // The opaque source is a plasma with a fixed seed, so it repeats from run to run. The clear
    // source is the same plasma with its alpha copied from a white-to-gray40 gradient.
    const std::string opaque = dir_.str() + "/opaque.png", clear = dir_.str() + "/clear.png";
    const std::vector<std::string> plasma = {"-size", "64x64", "-seed",  "7",  "plasma:fractal",
                                             "-blur", "0x2",   "-alpha", "off"};
    std::vector<std::string> args = plasma;
    args.push_back(opaque);
    ASSERT_TRUE(test::Convert(args));
    args = plasma;
    args.insert(args.end(), {"(", "-size", "64x64", "gradient:white-gray40", ")", "-alpha", "off",
                             "-compose", "CopyOpacity", "-composite", clear});
    ASSERT_TRUE(test::Convert(args));
    const struct {
        const std::string& source;
        const char* compression;
        int mipmaps;
        int internal;
        double mean; // average channel error allowed
        // The largest error allowed in any single channel.
        int max;
    } cases[] = {
        {opaque, "dxt1", 0, GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 3, 40},
        {opaque, "dxt1", 3, GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 3, 40},
        {clear, "dxt5", 3, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 3, 40},
        {opaque, "none", 0, GL_RGB8, 0.5, 1},
        {clear, "none", 3, GL_RGBA8, 0.5, 1},
    };
    for (const auto& c : cases) {
        const std::string want = test::ImageRGBA(c.source);
        ASSERT_EQ(want.size(), 64u * 64 * 4);
        // The file name joins compression, mip count and source name, so no two cases write the
        // same file.
        const std::string dds = dir_.str() + "/" + c.compression + std::to_string(c.mipmaps) +
                                StripDir(c.source) + ".dds";
        ASSERT_TRUE(
            test::Convert({c.source, "-define", std::string("dds:compression=") + c.compression,
                           "-define", "dds:mipmaps=" + std::to_string(c.mipmaps), dds}));
        Ref<TTexture> t = LoadTexture(dds);
        ASSERT_TRUE(t) << dds;
        EXPECT_EQ(t->Width(), 64);
        EXPECT_EQ(t->reference->format, c.internal) << dds;
        // The test expects filter 0 when the file has mipmaps and 2 when it has none.
        EXPECT_EQ(t->reference->filter, c.mipmaps ? 0 : 2);
        // A partial chain is complete up to its last level.
        EXPECT_EQ(MaxLevel(t), c.mipmaps) << dds;
        Ref<TPixmap> got = t->GetPixels(0)->Convert(PF_RGBA8888);
        const test::TDiff diff = test::Compare(got->pixels.data(), Bytes(want), want.size());
        EXPECT_LE(diff.mean, c.mean) << dds;
        EXPECT_LE(diff.max, c.max) << dds;
        if (c.mipmaps) {
            Ref<TPixmap> last = t->GetPixels(c.mipmaps);
            ASSERT_TRUE(last);
            // The last level of a 64-pixel texture with 3 mipmaps is 64 >> 3 = 8 wide.
            EXPECT_EQ(last->width, 64 >> c.mipmaps);
        }
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(DDSTest, HandMadeDXT3And24BitFilesLoad) {
    // DXT3: alpha nibbles 8 (136), colour 0xF800 (pure red) for every texel.
    std::string dxt3(8, '\x88');
    // Both endpoint colours are stored little-endian as 0xF800, and the all-zero index bytes
    // select the first endpoint for every texel.
    dxt3 += std::string("\x00\xF8\x00\xF8", 4) + std::string(4, '\0');
    test::TDDSFixture f3;
    f3.fourcc = "DXT3";
    // 24-bit: blue, green, red bytes.
    test::TDDSFixture f24;
    // Flag 0x40 with no FourCC marks uncompressed RGB with no alpha.
    f24.fourcc = "", f24.pfflags = 0x40, f24.bitcount = 24;
    std::string bgr;
    for (int i = 0; i < 16; ++i)
        bgr += std::string{char(10 + i), char(100), char(200 - i)};
    const struct {
        const char* name;
        std::string file;
        int firstpixel[4];
    } cases[] = {
        {"dxt3.dds", test::DDSBytes(f3, dxt3), {255, 0, 0, 136}},
        {"rgb24.dds", test::DDSBytes(f24, bgr), {200, 100, 10, 255}},
    };
    for (const auto& c : cases) {
        Ref<TTexture> t = LoadTexture(dir_.Write(c.name, c.file));
        ASSERT_TRUE(t) << c.name;
        Ref<TPixmap> p = t->GetPixels(0)->Convert(PF_RGBA8888);
        for (int ch = 0; ch < 4; ++ch)
            EXPECT_EQ(p->pixels[ch], c.firstpixel[ch]) << c.name;
    }
    // The last texel of the 24-bit file.
    Ref<TPixmap> p = LoadTexture(dir_.str() + "/rgb24.dds")->GetPixels(0);
    // Without conversion the pixmap has 3 bytes per texel, so texel 15 sits at bytes 45 to 47: red
    // 200 - 15 = 185 and blue 10 + 15 = 25.
    EXPECT_EQ(p->pixels[45], 185);
    EXPECT_EQ(p->pixels[47], 25);
}

TEST_F(DDSTest, CubeMapsFillEveryFace) {
    // 32-bit faces of 4x4 with two levels, each face one colour.
    test::TDDSFixture f;
    // 0x41 is uncompressed RGB with alpha, and two levels of a 4x4 face take 16 + 4 texels.
    f.fourcc = "", f.pfflags = 0x41, f.bitcount = 32, f.mipcount = 2;
    // caps1 marks a complex texture. caps2 marks a cube map with all six face bits.
    f.caps1 = 0x1008, f.caps2 = 0xFE00;
    std::string data;
    for (int face = 0; face < 6; ++face)
        for (int texel = 0; texel < 16 + 4; ++texel)
            data += std::string{char(face * 40), char(7), char(255 - face), char(255)};
    Ref<TTexture> t = LoadTexture(dir_.Write("cube.dds", test::DDSBytes(f, data)));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Target(), GL_TEXTURE_CUBE_MAP);
    EXPECT_EQ(t->reference->clampmode[0], 1);
    for (int face = 0; face < 6; ++face) {
        // Level 1 of each face is 2 wide.
        Ref<TPixmap> p = t->GetPixels(1, face);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->width, 2);
        EXPECT_EQ(p->pixels[0], 255 - face) << face; // red is the third byte
        EXPECT_EQ(p->pixels[2], face * 40) << face;
    }
    // The same faces compressed: DXT1 blocks of pure blue.
    f = test::TDDSFixture{};
    // The default fixture is one 4x4 DXT1 level, so each face is a single 8-byte block.
    f.caps1 = 0x1008, f.caps2 = 0xFE00;
    // Both endpoints are 0x001F, pure blue in 5:6:5, and zero indices pick the first endpoint.
    const std::string blue = std::string("\x1F\x00\x1F\x00", 4) + std::string(4, '\0');
    t = LoadTexture(
        dir_.Write("cubedxt.dds", test::DDSBytes(f, blue + blue + blue + blue + blue + blue)));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->GetPixels(0, 5)->pixels[2], 255);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(DDSTest, WriterRoundTripsThroughTheLoader) {
    auto p = MakeRef<TPixmap>(32, 32, PF_RGBA8888);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            uint8_t* t = p->Row(y) + 4 * x;
            t[0] = uint8_t(x * 8), t[1] = uint8_t(y * 8), t[2] = 64, t[3] = uint8_t(255 - x * 4);
        }
    // Each format with DDS_MIPMAPS writes 32 down to 1, six levels, so the highest level is 5.
    for (int format : {DDS_DXT1, DDS_DXT3, DDS_DXT5, DDS_UNCOMPRESSED}) {
        const std::string path = dir_.str() + "/w" + std::to_string(format) + ".dds";
        ASSERT_EQ(SaveDDS(*p, path, format, DDS_MIPMAPS), 1);
        Ref<TTexture> t = LoadTexture(path);
        ASSERT_TRUE(t) << format;
        EXPECT_EQ(MaxLevel(t), 5);
        // Alpha is left out of the comparison by converting both sides to RGB.
        Ref<TPixmap> got = t->GetPixels(0)->Convert(PF_RGB888);
        Ref<TPixmap> want = p->Convert(PF_RGB888);
        const test::TDiff diff =
            test::Compare(got->pixels.data(), want->pixels.data(), want->pixels.size());
        EXPECT_LE(diff.max, format == DDS_UNCOMPRESSED ? 0 : 24) << format;
        EXPECT_LT(diff.mean, format == DDS_UNCOMPRESSED ? 0.01 : 6) << format;
    }
}

TEST_F(DDSTest, QualityDropsLargeLevels) {
    test::TDDSFixture f;
    f.fourcc = "DXT5", f.width = f.height = 512, f.mipcount = 10;
    size_t bytes = 0;
    // Ten levels from 512 down to 1, each taking ceil(side / 4) squared blocks of 16 bytes.
    for (int side = 512; side >= 1; side /= 2)
        bytes += size_t((side + 3) / 4) * ((side + 3) / 4) * 16;
    const std::string path = dir_.Write("big.dds", test::DDSBytes(f, std::string(bytes, '\0')));
    // Quality 2 drops the top level: the texture is 256 wide with 9 levels, the highest being 8.
    SetTextureQuality(2);
    Ref<TTexture> low = LoadTexture(path);
    ASSERT_TRUE(low);
    EXPECT_EQ(low->Width(), 256);
    EXPECT_EQ(MaxLevel(low), 8);
    low = nullptr;
    SetTextureQuality(1);
    Ref<TTexture> full = LoadTexture(path);
    EXPECT_EQ(full->Width(), 512);
    EXPECT_EQ(MaxLevel(full), 9);
}

TEST_F(DDSTest, BadFilesFailWithTheirMessage) {
    test::TDDSFixture f;
    // The default 4x4 DXT1 file with its one 8-byte block, which the cases below corrupt.
    const std::string good = test::DDSBytes(f, std::string(8, '\0'));
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"truncated.dds", good.substr(0, 130)},
        {"magic.dds", "PNG " + good.substr(4)},
        {"short.dds", "DD"},
        {"claims.dds", test::DDSBytes(
                           [] {
                               test::TDDSFixture big;
                               big.width = big.height = 4096;
                               return big;
                           }(),
                           std::string(64, '\0'))},
        {"absurd.dds", test::DDSBytes(
                           [] {
                               test::TDDSFixture big;
                               big.width = 0xFFFFFFF0;
                               return big;
                           }(),
                           std::string(64, '\0'))},
    };
    for (const auto& c : cases) {
        const std::string path = dir_.Write(c.name, c.file);
        // The capture is made per case, so each warning is checked against its own load.
        test::TLogCapture log;
        EXPECT_FALSE(LoadTexture(path)) << c.name;
        EXPECT_NE(log.lines.find("Warning: Failed to load texture \""), std::string::npos)
            << log.lines;
    }
    // A flat uncompressed file cut short names the level that does not fit.
    test::TDDSFixture rgba;
    // A 4x4 32-bit level needs 64 bytes, but only 60 follow the header.
    rgba.fourcc = "", rgba.pfflags = 0x41, rgba.bitcount = 32;
    const std::string cut = dir_.Write("cut.dds", test::DDSBytes(rgba, std::string(60, '\0')));
    try {
        LoadTexture(cut);
        ADD_FAILURE() << "no run-time error";
    } catch (const TRuntimeError& e) {
        // The message gives the level's offset, its size and the bytes available.
        EXPECT_STREQ(e.what(), "0, 64, 60");
    }
}

} // namespace
} // namespace vantor
