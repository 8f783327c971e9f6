// Alpha map files: saved by extension and loaded back byte for byte; the
// PNG checked by ImageMagick; anything that is not an R × R image refused
// with the weights kept.
#include "assets/dds_writer.h"
#include "support/case_name.h"
#include "support/test_support.h"
#include "terrain/terrain_alphamap.h"
#include "terrain_fixture.h"

namespace vantor::test {
namespace {

// Adds a painting pattern and a builder of valid DDS files to TerrainTest. The refusal cases use
// both to get known weights and images to damage.
class TerrainAlphaMapTest : public TerrainTest {
  protected:
    // Strokes of every layer at different texels.
    void Paint(TTerrain* t) {
        // Layer 0 is left out. Layer L paints eight texels in row 60 − 7L starting at x = 3L, with
        // weights 0.1, 0.225 … 0.975, so layer 2 starts at (6, 46).
        for (int layer = 1; layer < TTerrain::MaxLayers; ++layer)
            for (int k = 0; k < 8; ++k)
                t->SetAlpha(3 * layer + k, 60 - 7 * layer, 0.125f * k + 0.1f, layer);
    }
    // An uncompressed DDS of a side × side RGBA image.
    std::string Dds(int side) {
        // Byte i is i × 7 wrapped to 8 bits, so neighbouring channels differ.
        TPixmap pixmap(side, side, PF_RGBA8888);
        for (size_t i = 0; i < pixmap.pixels.size(); ++i)
            pixmap.pixels[i] = std::uint8_t(i * 7);
        const std::string path = dir_.str() + "/made.dds";
        // The image is written and read back so the cases start from the bytes of a file the
        // engine's own writer produced.
        EXPECT_EQ(SaveDDS(pixmap, path, DDS_UNCOMPRESSED, 0), 1);
        return ReadFile(path);
    }
    TempDir dir_;
};

TEST_F(TerrainAlphaMapTest, DdsRoundTripKeepsEveryChannel) {
    TTerrain* t = MakeTerrain();
    Paint(t);
    const std::string path = dir_.str() + "/alpha.dds";
    ASSERT_EQ(SaveTerrainAlphamap(t, path), 1);
    TTerrain* other = MakeTerrain();
    ASSERT_EQ(LoadTerrainAlphaMap(other, path), 1);
    // Equal raw weight bytes cover every layer and texel at once.
    EXPECT_EQ(other->AlphaBytes(), t->AlphaBytes());
    // Texel (x, y) keeps its place: layer 2's stroke starts at (6, 46).
    EXPECT_NEAR(other->GetAlpha(6, 46, 2), 0.1f, 1.0f / 255);
}

TEST_F(TerrainAlphaMapTest, PngHoldsTheWeightsAsImageMagickReadsThem) {
    TTerrain* t = MakeTerrain();
    // Layers 1 to 4 land in R, G, B and A. The values 1, unset, 0.5 and 1 read back as 255, 0, 127
    // and 255.
    t->SetAlpha(5, 9, 1, 1);
    t->SetAlpha(5, 9, 0.5f, 3);
    t->SetAlpha(5, 9, 1, 4);
    const std::string path = dir_.str() + "/alpha.png";
    ASSERT_EQ(SaveTerrainAlphamap(t, path), 1);
    const std::string out = dir_.str() + "/pixel.txt";
    // The fx expressions print the pixel at (5, 9), scaled to 0…255, into pixel.txt; the program
    // runs in dir_.
    ASSERT_EQ(RunProgram({"/usr/bin/convert", path, "-format",
                          "%[fx:int(255*p{5,9}.r)],%[fx:int(255*p{5,9}.g)],%[fx:int(255*p{5,9}.b)],"
                          "%[fx:int(255*p{5,9}.a)]",
                          "info:" + out},
                         dir_.str()),
              0);
    EXPECT_EQ(ReadFile(out), "255,0,127,255");
}

TEST_F(TerrainAlphaMapTest, ReadsAnImageMagickDds) {
    const std::string path = dir_.str() + "/im.dds";
    // This is a one-colour DDS from outside the engine, with no compression and no mipmaps. Its
    // channels 255, 128, 0 and alpha 0.5 come back as the weights of layers 1 to 4.
    ASSERT_EQ(RunProgram({"/usr/bin/convert", "-size", "64x64", "xc:rgba(255,128,0,0.5)", "-define",
                          "dds:compression=none", "-define", "dds:mipmaps=0", "dds:" + path}),
              0);
    TTerrain* t = MakeTerrain();
    ASSERT_EQ(LoadTerrainAlphaMap(t, path), 1);
    for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {17, 40}, {63, 63}}) {
        EXPECT_FLOAT_EQ(t->GetAlpha(x, y, 1), 1);
        // The tolerance of 1.5/255 allows for rounding of 128/255 and of half alpha in either
        // direction.
        EXPECT_NEAR(t->GetAlpha(x, y, 2), 128 / 255.0f, 1.5f / 255);
        EXPECT_FLOAT_EQ(t->GetAlpha(x, y, 3), 0);
        EXPECT_NEAR(t->GetAlpha(x, y, 4), 0.5f, 1.5f / 255);
    }
}

TEST_F(TerrainAlphaMapTest, OtherExtensionsAndNullTerrainsWriteNothing) {
    TTerrain* t = MakeTerrain();
    // A refused save must leave no file behind. alpha.png.txt shows that the last extension is the
    // one that counts.
    for (const char* name : {"alpha.gif", "alpha", "alpha.raw", "alpha.png.txt"}) {
        EXPECT_EQ(SaveTerrainAlphamap(t, dir_.str() + "/" + name), 0) << name;
        EXPECT_FALSE(std::filesystem::exists(dir_.path() / name)) << name;
    }
    EXPECT_EQ(SaveTerrainAlphamap(nullptr, dir_.str() + "/alpha.png"), 0);
    EXPECT_EQ(LoadTerrainAlphaMap(nullptr, dir_.str() + "/alpha.png"), 0);
}

struct BadAlphaCase {
    const char* name;
    std::string (*bytes)(const std::string& good32, const std::string& good64);
};

// Stores a 32-bit value in the DDS header (height at 12, width at 16).
std::string WithField(std::string dds, size_t offset, std::uint32_t value) {
    // The value is stored little-endian: byte i holds bits 8i to 8i+7, so 128 becomes 80 00 00 00.
    std::string field(4, '\0');
    for (int i = 0; i < 4; ++i)
        field[i] = char(value >> (8 * i));
    return dds.replace(offset, 4, field);
}

// Each case builds bad bytes from a good 32 × 32 file and a good 64 × 64 file. The terrain loads
// 64 × 64 maps, so wrong_size is a valid DDS with the wrong side.
const BadAlphaCase kBadAlphaMaps[] = {
    {"wrong_size", [](const std::string& good32, const std::string&) { return good32; }},
    {"truncated",
     [](const std::string&, const std::string& good64) { return good64.substr(0, 5000); }},
    {"header_only",
     [](const std::string&, const std::string& good64) { return good64.substr(0, 128); }},
    {"not_an_image",
     [](const std::string&, const std::string&) { return std::string(20000, 'x'); }},
    {"empty", [](const std::string&, const std::string&) { return std::string(); }},
    {"absurd_dimensions",
     [](const std::string&, const std::string& good64) {
         // A height and width of 100000 each claim far more pixel data than the file holds.
         return WithField(WithField(good64, 12, 100000), 16, 100000);
     }},
    {"wider_than_long",
     [](const std::string&, const std::string& good64) { return WithField(good64, 16, 128); }},
};

class BadAlphaMapTest : public TerrainAlphaMapTest,
                        public ::testing::WithParamInterface<BadAlphaCase> {};

TEST_P(BadAlphaMapTest, IsRefusedAndKeepsTheWeights) {
    TTerrain* t = MakeTerrain();
    Paint(t);
    // A snapshot taken before the load; a refused file must leave the weights unchanged byte for
    // byte.
    const std::vector<std::uint8_t> before = t->AlphaBytes();
    const std::string path = dir_.Write("bad.dds", GetParam().bytes(Dds(32), Dds(64)));
    EXPECT_EQ(LoadTerrainAlphaMap(t, path), 0);
    EXPECT_EQ(t->AlphaBytes(), before);
    // A path with no file behind it is refused as well.
    EXPECT_EQ(LoadTerrainAlphaMap(t, dir_.str() + "/missing.dds"), 0);
}

// CaseName turns each case's name field into the test name.
INSTANTIATE_TEST_SUITE_P(Terrain, BadAlphaMapTest, ::testing::ValuesIn(kBadAlphaMaps), CaseName());

} // namespace
} // namespace vantor::test
