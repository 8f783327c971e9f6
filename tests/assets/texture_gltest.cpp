/*
 * Needs a live GL context. The tests map each engine format code to a GL internal format,
 * round-trip pixmaps through the GPU, and read back single levels. They save pictures that
 * ImageMagick reads again, load raw height maps, check the bind state, share one load between
 * handles, and load through abstract names and password-protected packages.
 */
#include "assets/texture.h"
#include "assets/texture_api.h"

#include "assets/texture_fixtures.h"
#include "runtime/abstract_path.h"
#include "runtime/error.h"
#include "support/gl_context.h"
#include "support/test_support.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

namespace vantor {
namespace {

class TextureTest : public ::testing::Test {
  protected:
    // Every test fails at once when no GL context can be made.
    void SetUp() override { ASSERT_TRUE(test::RequireGLContext()); }
    test::TempDir dir_;
};

// A picture whose every byte differs from its neighbours'.
Ref<TPixmap> Pattern(int w, int h, int format) {
    auto p = MakeRef<TPixmap>(w, h, format);
    for (size_t i = 0; i < p->pixels.size(); ++i)
        p->pixels[i] = uint8_t(i * 37 + i / 7);
    return p;
}

TEST_F(TextureTest, CreateTextureInEveryEngineFormat) {
    // Codes 7 and 11 both become GL_LUMINANCE32F_ARB.
    const struct {
        int code, internal;
    } cases[] = {
        {1, GL_LUMINANCE8},
        {2, GL_ALPHA8},
        {3, GL_RGB8},
        {4, GL_RGBA8},
        {5, GL_DEPTH_COMPONENT24},
        {6, GL_RGBA16F_ARB},
        {7, GL_LUMINANCE32F_ARB},
        {8, GL_RGBA32F_ARB},
        {9, GL_R11F_G11F_B10F_EXT},
        {10, GL_DEPTH_COMPONENT32},
        {11, GL_LUMINANCE32F_ARB},
    };
    for (const auto& c : cases) {
        Ref<TTexture> t = CreateTexture(16, 8, c.code);
        ASSERT_TRUE(t) << c.code;
        EXPECT_TRUE(t->IsValid());
        EXPECT_EQ(t->reference->format, c.internal) << c.code;
        EXPECT_NE(t->Format(0), 0) << c.code;
        EXPECT_EQ(TextureFormat(t), c.code);
        EXPECT_EQ(t->Target(), GL_TEXTURE_2D);
        EXPECT_EQ(TextureWidth(t), 16);
        EXPECT_EQ(TextureHeight(t), 8);
        // New textures start with filter 2.
        EXPECT_EQ(t->reference->filter, 2);
    }
    // A height of 1 makes a one-dimensional texture.
    EXPECT_EQ(CreateTexture(16, 1, 4)->Target(), GL_TEXTURE_1D);
    // A size beyond the limit returns null, while an unknown code (12) throws.
    EXPECT_FALSE(CreateTexture(MaxTextureSize() + 1, 4, 4));
    EXPECT_THROW(
        {
            try {
                CreateTexture(4, 4, 12);
            } catch (const TRuntimeError& e) {
                EXPECT_STREQ(e.what(), "Invalid texture format specified.");
                throw;
            }
        },
        TRuntimeError);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(TextureTest, PixmapsGoUpAndComeBack) {
    // BGR and BGRA pixmaps are swizzled on upload and read back as RGB and RGBA.
    const struct {
        int format, readformat;
    } cases[] = {
        {PF_I8, PF_I8},
        {PF_A8, PF_A8},
        {PF_RGB888, PF_RGB888},
        {PF_BGR888, PF_RGB888},
        {PF_RGBA8888, PF_RGBA8888},
        {PF_BGRA8888, PF_RGBA8888},
    };
    for (const auto& c : cases) {
        Ref<TTexture> t = CreateTexture(8, 4, 4);
        Ref<TPixmap> in = Pattern(8, 4, c.format);
        t->SetPixels(*in);
        Ref<TPixmap> out = GetTexturePixels(t);
        ASSERT_TRUE(out) << c.format;
        EXPECT_EQ(out->format, c.readformat);
        EXPECT_EQ(in->Convert(c.readformat)->pixels, out->pixels) << c.format;
    }
}

TEST_F(TextureTest, ReadBackSizesByLevelAndReadsDepth) {
    Ref<TTexture> t = CreateTexture(16, 8, 4);
    t->SetPixels(*Pattern(16, 8, PF_RGBA8888));
    t->GenMipMaps();
    // Two halvings of 16x8 give 4x2.
    Ref<TPixmap> level2 = t->GetPixels(2);
    ASSERT_TRUE(level2);
    EXPECT_EQ(level2->width, 4);
    EXPECT_EQ(level2->height, 2);

    Ref<TTexture> depth = CreateTexture(8, 8, 5);
    Ref<TPixmap> d = depth->GetPixels(0);
    ASSERT_TRUE(d);
    // A depth texture reads back as 8-bit intensity.
    EXPECT_EQ(d->format, PF_I8);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // Formats the pixmap cannot hold are refused.
    EXPECT_FALSE(CreateTexture(8, 8, 8)->GetPixels(0));
}

TEST_F(TextureTest, SavedPicturesReadBackWithImageMagick) {
    Ref<TTexture> t = CreateTexture(16, 8, 4);
    Ref<TPixmap> in = Pattern(16, 8, PF_RGBA8888);
    // Alpha is forced opaque so that formats without alpha can be compared byte for byte.
    for (size_t i = 3; i < in->pixels.size(); i += 4)
        in->pixels[i] = 255;
    t->SetPixels(*in);
    const std::string want(in->pixels.begin(), in->pixels.end());
    const struct {
        const char* ext;
        const char* magick;
        int tolerance; // largest channel error; -1 only checks the size
    } cases[] = {
        {"png", "PNG 16x8", 0},   {"bmp", "BMP3 16x8", 0}, {"tga", "TGA 16x8", 0},
        {"jpg", "JPEG 16x8", -1}, {"dds", "DDS 16x8", -1},
    };
    for (const auto& c : cases) {
        const std::string path = dir_.str() + "/shot." + c.ext;
        ASSERT_EQ(SaveTexture(t, path), 1) << c.ext;
        EXPECT_EQ(test::Identify(path), c.magick);
        const std::string got = test::ImageRGBA(path);
        ASSERT_EQ(got.size(), want.size()) << c.ext;
        // JPEG is lossy and the DDS output is not compared, so only the decoded size is checked
        // for them.
        if (c.tolerance < 0) continue;
        const test::TDiff diff = test::Compare(reinterpret_cast<const uint8_t*>(got.data()),
                                               in->pixels.data(), got.size());
        EXPECT_LE(diff.max, c.tolerance) << c.ext;
    }
    // An extension with no writer makes SaveTexture return 0.
    EXPECT_EQ(SaveTexture(t, dir_.str() + "/shot.gif"), 0);
}

TEST_F(TextureTest, JpegKeepsASmoothPictureClose) {
    auto p = MakeRef<TPixmap>(32, 32, PF_RGB888);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            uint8_t* t = p->Row(y) + 3 * x;
            // The red and green ramps climb by 8 per pixel, from 0 to 248, with blue fixed.
            t[0] = uint8_t(x * 8), t[1] = uint8_t(y * 8), t[2] = 128;
        }
    Ref<TTexture> t = CreateTexture(32, 32, 3);
    t->SetPixels(*p);
    const std::string path = dir_.str() + "/smooth.jpg";
    ASSERT_EQ(t->Save(path), 1);
    const std::string got = test::ImageRGBA(path);
    Ref<TPixmap> rgba = p->Convert(PF_RGBA8888);
    const std::string want(rgba->pixels.begin(), rgba->pixels.end());
    ASSERT_EQ(got.size(), want.size());
    // A smooth picture must survive JPEG with a mean channel error under 4.
    EXPECT_LT(test::Compare(reinterpret_cast<const uint8_t*>(got.data()),
                            reinterpret_cast<const uint8_t*>(want.data()), got.size())
                  .mean,
              4.0);
}

TEST_F(TextureTest, RawHeightMapsMustBeSquare) {
    const struct {
        const char* name;
        size_t bytes;
        int side; // 0: fails
    } cases[] = {
        {"a.r16", 2 * 257 * 257, 257}, {"b.r16", 2 * 257 * 256, 0}, {"c.raw", 2 * 16 * 16, 16},
        {"d.r32", 4 * 8 * 8, 8},       {"e.r32", 2 * 8 * 8, 0},     {"f.raw", 0, 0},
    };
    for (const auto& c : cases) {
        const std::string path = dir_.Write(c.name, std::string(c.bytes, '\x01'));
        Ref<TTexture> t = LoadTexture(path, LOAD_QUIET);
        EXPECT_EQ(bool(t), c.side != 0) << c.name;
        if (!t) continue;
        EXPECT_EQ(t->Width(), c.side);
        EXPECT_EQ(t->Height(), c.side);
        EXPECT_EQ(t->reference->filter, 2);
        // Every height map is stored as a 32-bit float luminance texture.
        EXPECT_EQ(t->reference->format, GL_LUMINANCE32F_ARB);
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(TextureTest, BindAppliesFilterClampAndUnbinds) {
    Ref<TTexture> t = CreateTexture(8, 8, 4);
    // Filter 3 should become GL_NEAREST, and clamping (1, 0, 1) clamps S only.
    TextureFilter(t, 3);
    ClampTexture(t, 1, 0, 1);
    BindTexture(t, 3);
    GLint active = 0, bound = 0, minf = 0, wraps = 0, wrapt = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    // Binding to unit 3 leaves unit 0 active afterwards.
    EXPECT_EQ(active, GL_TEXTURE0);
    glActiveTexture(GL_TEXTURE3);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minf);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wraps);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapt);
    EXPECT_EQ(bound, t->Index());
    EXPECT_EQ(minf, GL_NEAREST);
    EXPECT_EQ(wraps, GL_CLAMP_TO_EDGE);
    EXPECT_EQ(wrapt, GL_REPEAT);
    glActiveTexture(GL_TEXTURE0);
    // A null texture unbinds unit 3.
    BindTexture(nullptr, 3);
    glActiveTexture(GL_TEXTURE3);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(bound, 0);
}

TEST_F(TextureTest, OneLoadIsSharedAndFreedWithItsLastUser) {
    // The mixed-case name checks that the reported name equals the AbstractPath key.
    const std::string src = dir_.Write("src/Shared.raw", std::string(2 * 4 * 4, '\0'));
    const std::string key = AbstractPath(src);
    test::TLogCapture log;
    Ref<TTexture> a = LoadTexture(src);
    Ref<TTexture> b = LoadTexture(src);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->reference.get(), b->reference.get());
    EXPECT_EQ(a->reference->refcount, 2);
    EXPECT_EQ(TextureName(a), key);
    EXPECT_EQ(TTextureReference::Find(key), a->reference.get());
    EXPECT_EQ(log.lines, "Loading texture \"" + key + "\"...\n");
    // Freeing one of two handles leaves the GL texture alive and prints no deletion line.
    a->Free();
    a = nullptr;
    EXPECT_TRUE(b->IsValid());
    EXPECT_EQ(log.lines.find("Deleting"), std::string::npos);
    // The last free deletes the reference, removes it from the cache and prints one line without a
    // trailing period.
    b->Free();
    EXPECT_FALSE(b->IsValid());
    EXPECT_EQ(TTextureReference::Find(key), nullptr);
    b = nullptr;
    EXPECT_EQ(log.lines,
              "Loading texture \"" + key + "\"...\nDeleting texture reference \"" + key + "\"\n");
}

TEST_F(TextureTest, LoadsThroughAbstractNamesAndPasswordPackages) {
    dir_.Write("loose/LooseMap.r16", std::string(2 * 8 * 8, '\0'));
    dir_.Write("packed/PackedMap.r16", std::string(2 * 4 * 4, '\0'));
    // zip runs inside "packed", so the entry has no directory, and the package is written beside
    // the loose file.
    ASSERT_EQ(test::RunProgram({"zip", "-q", "-P", "secret", "../loose/maps.pak", "PackedMap.r16"},
                               dir_.str() + "/packed"),
              0);
    const std::string pak = dir_.str() + "/loose/maps.pak";
    SetZipStreamPassword(pak, "secret");
    RegisterAbstractPath(dir_.str() + "/loose");
    // The lowercase name finds "LooseMap.r16", so abstract lookup ignores case.
    Ref<TTexture> loose = LoadTexture("abstract::loosemap.r16");
    Ref<TTexture> packed = LoadTexture("abstract::PackedMap.r16");
    ASSERT_TRUE(loose && packed);
    EXPECT_EQ(loose->Width(), 8);
    EXPECT_EQ(packed->Width(), 4);
    // A texture read from a package carries the package path in its name.
    EXPECT_NE(packed->Name().find("maps.pak"), std::string::npos) << packed->Name();
    // Abstract paths are global, so they are cleared for later tests.
    ClearAbstractPaths();
}

} // namespace
} // namespace vantor
