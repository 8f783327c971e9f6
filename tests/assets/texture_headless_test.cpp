// Textures and materials load without a GL context: their description and
// pixel levels stay in memory, ready for upload.

#include "assets/texture.h"
#include "assets/texture_api.h"

#include "assets/texture_fixtures.h"
#include "material_fixture.h"
#include "platform/filesystem.h"
#include "platform/graphics.h"
#include "render/shader.h"
#include "startup/engine_startup.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstring>

namespace vantor::test {
namespace {

class HeadlessTextureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitializeEngine();
        // A width of 0 shows that no window or GL context exists.
        ASSERT_EQ(GraphicsWidth(), 0);
        // Held by pointer so the capture restores standard output when the fixture goes.
        log_ = std::make_unique<TLogCapture>();
    }
    TempDir dir_;
    std::unique_ptr<TLogCapture> log_;
};

// One level's pixels as 8-bit RGBA.
std::string LevelRGBA(const TTextureReference& t, const TTextureLevel& level) {
    // The level's bytes sit at its offset inside one shared buffer.
    const std::string bytes = t.pixels.bytes.substr(level.offset, level.size);
    const bool bgr = level.dataformat == GL_BGR || level.dataformat == GL_BGRA;
    const bool alpha = level.dataformat == GL_RGBA || level.dataformat == GL_BGRA;
    const size_t step = alpha ? 4 : 3;
    std::string rgba;
    // B and R swap for BGR orders, three-byte pixels get opaque alpha, and a trailing partial
    // pixel is dropped.
    for (size_t i = 0; i + step <= bytes.size(); i += step) {
        rgba += bytes[i + (bgr ? 2 : 0)];
        rgba += bytes[i + 1];
        rgba += bytes[i + (bgr ? 0 : 2)];
        rgba += alpha ? bytes[i + 3] : '\xFF';
    }
    return rgba;
}

TEST_F(HeadlessTextureTest, ImageMagickDDSFilesKeepTheirLevels) {
    const std::string source = dir_.str() + "/source.png";
    // A fixed seed makes the picture repeatable, and "-alpha off" keeps it RGB.
    ASSERT_TRUE(
        Convert({"-size", "16x8", "-seed", "3", "plasma:fractal", "-alpha", "off", source}));
    const std::string want = ImageRGBA(source);
    const struct {
        const char* compression;
        int internal;
        size_t firstlevel; // bytes
    } cases[] = {
        {"none", GL_RGB8, 16 * 8 * 3},
        {"dxt1", GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 4 * 2 * 8},
    };
    for (const auto& c : cases) {
        const std::string dds = dir_.str() + "/" + c.compression + ".dds";
        ASSERT_TRUE(Convert({source, "-define", std::string("dds:compression=") + c.compression,
                             "-define", "dds:mipmaps=2", dds}));
        Ref<TTexture> t = LoadTexture(dds);
        ASSERT_TRUE(t) << c.compression;
        const TTextureReference& r = *t->reference;
        EXPECT_EQ(t->Width(), 16);
        EXPECT_EQ(t->Height(), 8);
        EXPECT_EQ(r.format, c.internal) << c.compression;
        EXPECT_EQ(r.levelcount, 3);
        // Without a context no GL object exists, so the index is 0 and no pixels can be read back.
        EXPECT_EQ(t->Index(), 0);
        EXPECT_FALSE(t->GetPixels(0));
        ASSERT_EQ(r.pixels.levels.size(), 3u) << c.compression;
        const TTextureLevel& first = r.pixels.levels[0];
        EXPECT_EQ(first.size, c.firstlevel) << c.compression;
        EXPECT_EQ(r.pixels.levels[2].width, 4);
        EXPECT_EQ(r.pixels.levels[2].height, 2);
        if (first.compressed) {
            // The blocks come from the file as they are, after its header.
            EXPECT_EQ(r.pixels.bytes.substr(first.offset, first.size),
                      ReadFile(dds).substr(128, first.size));
            continue;
        }
        const std::string got = LevelRGBA(r, first);
        ASSERT_EQ(got.size(), want.size());
        EXPECT_LE(Compare(reinterpret_cast<const uint8_t*>(got.data()),
                          reinterpret_cast<const uint8_t*>(want.data()), got.size())
                      .max,
                  1);
    }
}

TEST_F(HeadlessTextureTest, CubeMapsKeepEveryFace) {
    TDDSFixture f;
    // An uncompressed 32-bit format with alpha, flagged as a cube map with all six faces.
    f.fourcc = "", f.pfflags = 0x41, f.bitcount = 32, f.caps1 = 0x1008, f.caps2 = 0xFE00;
    std::string data;
    for (int face = 0; face < 6; ++face)
        data += std::string(16 * 4, char(face * 40));
    Ref<TTexture> t = LoadTexture(dir_.Write("cube.dds", DDSBytes(f, data)));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Target(), GL_TEXTURE_CUBE_MAP);
    // Cube maps come out clamped.
    EXPECT_EQ(t->reference->clampmode[0], 1);
    const auto& levels = t->reference->pixels.levels;
    ASSERT_EQ(levels.size(), 6u);
    for (int face = 0; face < 6; ++face) {
        EXPECT_EQ(levels[face].face, face);
        EXPECT_EQ(t->reference->pixels.bytes[levels[face].offset], char(face * 40)) << face;
    }
}

TEST_F(HeadlessTextureTest, RawHeightMapsKeepTheirSamples) {
    std::string r16, r32;
    for (int i = 0; i < 16; ++i)
        r16 += std::string{char(i), char(i * 3)};
    // Four floats make a 2x2 map; the bytes are kept as written.
    for (float v : {0.5f, -2.0f, 1e6f, 0.0f}) {
        char bytes[4];
        std::memcpy(bytes, &v, 4);
        r32.append(bytes, 4);
    }
    const struct {
        const char* name;
        const std::string& file;
        int side, datatype;
    } cases[] = {
        {"map.r16", r16, 4, GL_UNSIGNED_SHORT},
        {"map.r32", r32, 2, GL_FLOAT},
    };
    for (const auto& c : cases) {
        Ref<TTexture> t = LoadTexture(dir_.Write(c.name, c.file));
        ASSERT_TRUE(t) << c.name;
        const TTextureReference& r = *t->reference;
        EXPECT_EQ(t->Width(), c.side);
        EXPECT_EQ(t->Height(), c.side);
        EXPECT_EQ(r.format, GL_LUMINANCE32F_ARB);
        ASSERT_EQ(r.pixels.levels.size(), 1u);
        EXPECT_EQ(r.pixels.levels[0].datatype, c.datatype) << c.name;
        EXPECT_EQ(r.pixels.levels[0].dataformat, GL_LUMINANCE);
        EXPECT_EQ(r.pixels.bytes, c.file) << c.name;
    }
}

TEST_F(HeadlessTextureTest, PixmapsWaitPerLevelAndTheLastOneWins) {
    Ref<TTexture> t = MakeRef<TTextureReference>()->Instance();
    TPixmap first(4, 2, PF_BGRA8888), second(4, 2, PF_BGRA8888), small(2, 1, PF_BGRA8888);
    second.pixels.assign(second.pixels.size(), 9);
    t->SetPixels(first);
    // The small pixmap goes to level 1.
    t->SetPixels(small, 0, 1);
    // A second upload to level 0 replaces the first. The level 0 entry then sits after level 1,
    // holding 4*2*4 = 32 bytes of 9.
    t->SetPixels(second);
    const TTextureReference& r = *t->reference;
    // The internal format is RGBA, while the level keeps its data as BGRA.
    EXPECT_EQ(r.format, GL_RGBA);
    ASSERT_EQ(r.pixels.levels.size(), 2u);
    const TTextureLevel& level0 = r.pixels.levels[1];
    EXPECT_EQ(level0.level, 0);
    EXPECT_EQ(level0.dataformat, GL_BGRA);
    EXPECT_EQ(r.pixels.bytes.substr(level0.offset, level0.size), std::string(32, '\x09'));
    EXPECT_EQ(r.pixels.levels[0].width, 2);
}

// A ".mat" file with a texture and shaders, read without a GL context.
TEST_F(MaterialTest, MaterialsLoadWithoutAContext) {
    ASSERT_EQ(GraphicsWidth(), 0);
    for (const char* name : {"mesh_diffuse", "shadow"}) {
        // Shaders live under shaders/ so that the abstract:: names in the material resolve.
        dir_.Write(std::string("shaders/") + name + ".vert", "void main() {}\n");
        dir_.Write(std::string("shaders/") + name + ".frag", "void main() {}\n");
    }
    RegisterAbstractPath(dir_.str());
    TDDSFixture f;
    // The material names "stone.dds" while the file is "Stone.dds", and it is found beside the
    // material.
    dir_.Write("textures/Stone.dds", DDSBytes(f, std::string(8, '\x11')));
    Ref<TMaterial> mat =
        Load("texture0=stone.dds\nshadowshader=abstract::shadow.vert,abstract::shadow.frag\n",
             "textures/stone.mat");
    ASSERT_TRUE(mat) << Log();
    TTexture* texture = mat->GetTexture(0);
    ASSERT_TRUE(texture) << Log();
    EXPECT_EQ(texture->Width(), 4);
    // The stored bytes keep the whole file, so the data follows the 128 header bytes.
    EXPECT_EQ(texture->reference->pixels.bytes.substr(128), std::string(8, '\x11'));
    ASSERT_TRUE(mat->GetShader(0) && mat->GetShader(1)) << Log();
    // Slot 0 gets mesh_diffuse although the material names only a shadow shader.
    EXPECT_EQ(StripDir(mat->GetShader(0)->reference->vertpath), "mesh_diffuse.vert");
    EXPECT_EQ(StripDir(mat->GetShader(1)->reference->fragpath), "shadow.frag");
    // Enable and Disable must run without a context.
    mat->Enable();
    mat->Disable();

    // The material counts its hold on a shader and gives it up with the slot.
    Ref<TShader> shader = mat->GetShader(1);
    // Two holders: material slot 1 and the local handle.
    EXPECT_EQ(shader->RefCount(), 2);
    SetMaterialShader(mat, shader, 0);
    EXPECT_EQ(shader->RefCount(), 3);
    SetMaterialShader(mat, nullptr, 1);
    // Clearing slot 1 releases only that hold; dropping the material releases the one in slot 0.
    EXPECT_EQ(shader->RefCount(), 2);
    mat = nullptr;
    EXPECT_EQ(shader->RefCount(), 1);
}

} // namespace
} // namespace vantor::test
