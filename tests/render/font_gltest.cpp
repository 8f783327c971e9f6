/*
 * Draws text with the default embedded font on Draw2DTest's framebuffer. It checks that the font
 * is installed on first use, that widths agree with the INI description, that glyph pixels equal
 * texels, and that the ink of separately drawn glyphs is kept. It also checks colour and bounds
 * and how missing or broken font files load. FontDrawTest sets the font to null around each test,
 * so each test starts with no font installed.
 */
#include "assets/texture_fixtures.h"
#include "render/draw2d_fixture.h"
#include "render/font_fixture.h"
#include "runtime/error.h"

namespace vantor::test {
namespace {

class FontDrawTest : public Draw2DTest {
  protected:
    void SetUp() override {
        Draw2DTest::SetUp();
        SetFont(nullptr);
    }
    void TearDown() override {
        SetFont(nullptr);
        Draw2DTest::TearDown();
    }
};

TEST_F(FontDrawTest, DefaultFontIsInstalledOnFirstUse) {
    EXPECT_EQ(GetFont(), nullptr);
    // The font is still null before this call, and FontHeight is the call that installs it.
    EXPECT_EQ(FontHeight(), 17);
    TGLFont* font = GetFont();
    ASSERT_NE(font, nullptr);
    ASSERT_TRUE(font->TexInd);
    EXPECT_EQ(font->TexInd->Width(), 128);
    EXPECT_EQ(font->TexInd->Height(), 128);
    EXPECT_EQ(font->NUMFONTS, 95);
    TextWidth("x");
    EXPECT_EQ(GetFont(), font); // installed once, then kept
}

TEST_F(FontDrawTest, EmptyTextInstallsTheFontAndLeavesTheStateAlone) {
    SetBlend(BLEND_ALPHA);
    glColor4f(0.25f, 0.5f, 0.75f, 1);
    DrawText("", 0, 0);
    EXPECT_NE(GetFont(), nullptr);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(std::vector<float>(colour, colour + 4), std::vector<float>({0.25f, 0.5f, 0.75f, 1}));
    EXPECT_TRUE(Lit(Pixels()).empty());
}

TEST_F(FontDrawTest, TextWidthIsTheSumOfTheDescription) {
    const auto keys = IniKeys(EmbeddedBytes("Arial9.ini"));
    // A space adds SpaceWidth and any other character adds A + C from the description, so the
    // empty string must measure 0.
    for (const std::string text : {"", "   ", "W", "Frames: 0-42", "WASD => Camera Control."}) {
        int sum = 0;
        for (const char c : text)
            sum += IniAdvance(keys, static_cast<unsigned char>(c));
        EXPECT_EQ(TextWidth(text), sum) << text;
    }
}

TEST_F(FontDrawTest, GlyphPixelsAreTheTexelsOfItsCell) {
    // A glyph drawn opaque in white shows its cell texel for texel: no
    // filtering, no offset.
    FontHeight();
    const TGLFontInfo& g = GetFont()->Glyph('g');
    DrawText("g", 40, 30);
    const std::string dds = EmbeddedBytes("Arial9.dds");
    const std::vector<uint8_t> p = Pixels();
    // The glyph's left edge is the pen at 40 plus its A, and its cell starts at texel (x1*128,
    // y1*128). The DDS texels are BGRA, so they are reordered before the compare.
    const int left = 40 + g.A, tx = int(g.x1 * 128), ty = int(g.y1 * 128);
    for (int y = 0; y < g.Hgt; ++y)
        for (int x = 0; x < g.Wid; ++x) {
            const auto* t =
                reinterpret_cast<const uint8_t*>(dds.data() + 128 + ((ty + y) * 128 + tx + x) * 4);
            ASSERT_EQ(At(p, left + x, 30 + y), (TRGBA{t[2], t[1], t[0], t[3]})) << x << "," << y;
        }
}

// Cells reach a pixel or two into their neighbours' room: drawn opaque, the
// text still holds all the ink of every glyph (a "t" keeps its crossbar), the
// brighter one where two glyphs meet.
TEST_F(FontDrawTest, OpaqueTextKeepsTheInkOfEveryGlyph) {
    // Each glyph is drawn alone at the pen it has inside the whole string, and the results are
    // merged byte by byte with max. The whole string must then match every byte, so an overlap
    // shows the brighter ink instead of letting a later glyph overwrite it.
    const std::string text = "t/l/i tilt Wj_f(4)";
    std::vector<uint8_t> expected(size_t(width) * height * 4, 0);
    int pen = 10;
    for (const char c : text) {
        Clear({0, 0, 0, 0});
        DrawText(std::string(1, c), pen, 30);
        const std::vector<uint8_t> p = Pixels();
        for (size_t i = 0; i < p.size(); ++i)
            expected[i] = std::max(expected[i], p[i]);
        pen += TextWidth(std::string(1, c));
    }
    Clear({0, 0, 0, 0});
    DrawText(text, 10, 30);
    const std::vector<uint8_t> drawn = Pixels();
    int differ = 0;
    for (size_t i = 0; i < drawn.size(); ++i)
        differ += drawn[i] != expected[i];
    EXPECT_EQ(differ, 0);
}

TEST_F(FontDrawTest, TextInkStaysInsideItsBoxInTheCurrentColour) {
    const std::string text = "Speed: 1.25 | WASD";
    SetBlend(BLEND_ALPHA);
    SetColorf(1, 0.5f, 0, 1);
    DrawText(text, 20, 30);
    const std::vector<uint8_t> p = Pixels();
    int minx = width, maxx = -1, miny = height, maxy = -1, full = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const TRGBA c = At(p, x, y);
            if (!c.r) continue;
            minx = std::min(minx, x), maxx = std::max(maxx, x);
            miny = std::min(miny, y), maxy = std::max(maxy, y);
            // With colour (1, 0.5, 0), green is half of red and blue stays 0 at every inked pixel.
            EXPECT_NEAR(c.g * 2, c.r, 2) << x << "," << y;
            EXPECT_EQ(c.b, 0);
            full += c.r >= 230;
        }
    // The ink may start one pixel left of the pen and end up to two pixels past the advance sum,
    // and it must stay within FontHeight rows.
    EXPECT_GE(minx, 19);
    EXPECT_LT(maxx, 20 + TextWidth(text) + 2);
    EXPECT_GE(miny, 30);
    EXPECT_LT(maxy, 30 + FontHeight());
    EXPECT_GT(maxx - minx, TextWidth(text) - 6);
    EXPECT_GT(full, 40); // hinted stems fill whole pixels
}

TEST_F(FontDrawTest, LoadFontNeedsBothFiles) {
    TempDir dir;
    ASSERT_TRUE(Convert({"-size", "16x16", "xc:white", "-define", "dds:compression=none", "-define",
                         "dds:mipmaps=0", dir.str() + "/only.dds"}));
    dir.Write("bare.ini", "NumFont=1\n");
    TLogCapture quiet;
    // Three cases: a DDS without an INI, an INI without a DDS, and neither file. Each must fail,
    // and TLogCapture collects the error output.
    EXPECT_FALSE(LoadFont(dir.str() + "/only"));
    EXPECT_FALSE(LoadFont(dir.str() + "/bare"));
    EXPECT_FALSE(LoadFont(dir.str() + "/none"));
}

TEST_F(FontDrawTest, BrokenDescriptionDrawsWithoutHarm) {
    TempDir dir;
    ASSERT_TRUE(Convert({"-size", "16x16", "xc:white", "-define", "dds:compression=none", "-define",
                         "dds:mipmaps=0", dir.str() + "/bad.dds"}));
    // Breaks the description on purpose: more glyphs than codes, a negative space width, a cell
    // reaching outside the texture, and Char codes from -593 up past 255.
    std::string ini = "NumFont=300\nSpaceWidth=-2\n0Char=65\n0Wid=4\n0Hgt=4\n0X1=-3\n0X2=9\n";
    for (int n = 1; n < 300; ++n)
        ini += std::to_string(n) + "Char=" + std::to_string(n * 7 - 600) + "\n";
    dir.Write("bad.ini", ini);
    Ref<TGLFont> font = LoadFont(dir.str() + "/bad");
    ASSERT_TRUE(font);
    // The glyph count is capped at 255 even though 300 are declared.
    EXPECT_EQ(font->NUMFONTS, 255);
    SetFont(font);
    std::string every;
    for (int code = 1; code < 256; ++code)
        every += char(code);
    // All 255 codes together measure -2, the space width alone.
    EXPECT_EQ(TextWidth(every), -2);
    DrawText(every, 10, 10);
    // The height comes from glyph 0's Hgt of 4.
    EXPECT_EQ(FontHeight(), 4);
    EXPECT_FALSE(Lit(Pixels()).empty());
}

} // namespace
} // namespace vantor::test
