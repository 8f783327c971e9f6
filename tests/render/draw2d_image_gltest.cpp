/*
 * Builds a small asymmetric PNG with ImageMagick, converts it to an uncompressed DDS, and draws
 * that texture with DrawImage at its own size and with negative widths and heights. The top-left
 * region is compared with ImageMagick's flipped or flopped copy of the source. A rectangle texture
 * built from raw pixels is also checked to draw texel for texel and to leave its target disabled.
 */
#include "assets/pixmap.h"
#include "assets/texture_fixtures.h"
#include "render/draw2d_fixture.h"
#include "support/case_name.h"

namespace vantor::test {
namespace {

// Size of the source image, and also of the region that Drawn reads back.
constexpr int kW = 24, kH = 16;

struct TImageCase {
    const char* name;
    int x, y, w, h;
    std::vector<std::string> convert; // ImageMagick's view of the same drawing
};

// A negative height drawn from y = kH flips into rows 0..kH-1. A negative width from x = kW
// mirrors into the same columns, so every case stays in the region that Drawn reads.
const TImageCase kImages[] = {
    {"own_size", 0, 0, -1, -1, {}},
    {"flipped", 0, kH, kW, -kH, {"-flip"}},
    {"mirrored", kW, 0, -kW, kH, {"-flop"}},
    {"turned", kW, kH, -kW, -kH, {"-flip", "-flop"}},
};

class Draw2DImageTest : public Draw2DTest, public ::testing::WithParamInterface<TImageCase> {
  protected:
    void SetUp() override {
        Draw2DTest::SetUp();
        // Asymmetric both ways, with single pixels at the corners.
        source = dir.str() + "/src.png";
        // The coloured blocks and single corner pixels differ under every flip, so a wrong
        // orientation cannot match.
        ASSERT_TRUE(Convert({"-size",
                             std::to_string(kW) + "x" + std::to_string(kH),
                             "xc:#202020",
                             "-fill",
                             "red",
                             "-draw",
                             "rectangle 1,2 8,5",
                             "-fill",
                             "lime",
                             "-draw",
                             "rectangle 14,9 22,14",
                             "-fill",
                             "blue",
                             "-draw",
                             "point 23,0",
                             "-fill",
                             "yellow",
                             "-draw",
                             "point 0,15",
                             "-alpha",
                             "on",
                             source}));
    }

    // The top-left kW x kH of the buffer as RGBA.
    std::string Drawn() {
        const std::vector<uint8_t> p = Pixels();
        std::string out;
        // Copies the first kW*4 bytes of each of the first kH rows that Pixels returns top-down.
        for (int y = 0; y < kH; ++y)
            out.append(reinterpret_cast<const char*>(p.data() + size_t(y) * width * 4), kW * 4);
        return out;
    }
    // Writes the source with the given operations to expected.png and returns that image as RGBA
    // bytes.
    std::string Expected(const std::vector<std::string>& ops) {
        std::vector<std::string> args = {source};
        args.insert(args.end(), ops.begin(), ops.end());
        args.push_back(dir.str() + "/expected.png");
        EXPECT_TRUE(Convert(args));
        return ImageRGBA(dir.str() + "/expected.png");
    }

    TempDir dir;
    std::string source;
};

TEST_P(Draw2DImageTest, MatchesImageMagick) {
    const std::string dds = dir.str() + "/src.dds";
    ASSERT_TRUE(
        Convert({source, "-define", "dds:compression=none", "-define", "dds:mipmaps=0", dds}));
    Ref<TTexture> texture = LoadTexture(dds);
    ASSERT_TRUE(texture);
    const TImageCase& c = GetParam();
    DrawImage(texture, c.x, c.y, c.w, c.h);
    const std::string expected = Expected(c.convert);
    // Checking the size first lets Compare read drawn.size() bytes from both strings.
    ASSERT_EQ(expected.size(), size_t(kW * kH * 4));
    const std::string drawn = Drawn();
    const TDiff diff = Compare(reinterpret_cast<const uint8_t*>(drawn.data()),
                               reinterpret_cast<const uint8_t*>(expected.data()), drawn.size());
    EXPECT_LE(diff.max, 1);
    // Nothing outside the drawn rectangle.
    const std::vector<uint8_t> p = Pixels();
    // The pixel just right of the image and the one just below it must stay cleared.
    EXPECT_EQ(At(p, kW, 0), (TRGBA{0, 0, 0, 0}));
    EXPECT_EQ(At(p, 0, kH), (TRGBA{0, 0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Sizes, Draw2DImageTest, ::testing::ValuesIn(kImages), CaseName());

TEST_F(Draw2DImageTest, RectangleTextureIsDrawnExactlyOnce) {
    const std::string rgba = ImageRGBA(source);
    ASSERT_EQ(rgba.size(), size_t(kW * kH * 4));
    TPixmap pixmap(kW, kH, PF_RGBA8888);
    std::copy(rgba.begin(), rgba.end(), pixmap.pixels.begin());
    Ref<TTextureReference> reference = MakeRef<TTextureReference>(GL_TEXTURE_RECTANGLE_ARB);
    reference->filter = 3;
    reference->SetPixels(pixmap);
    Ref<TTexture> texture = reference->Instance();
    DrawImage(texture, 0, 0);
    // With the fixture's blend mode 0 and white colour, the drawn bytes must equal the source
    // exactly.
    EXPECT_EQ(Drawn(), rgba);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_RECTANGLE_ARB));
}

} // namespace
} // namespace vantor::test
