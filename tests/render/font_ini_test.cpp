/*
 * Tests how TGLFont reads a font description written as key=value lines, keeping each raw line and
 * filling the glyph table F, NUMFONTS, SpaceWidth and the CharLookup table from character code to
 * glyph index. Each test writes a text into a temporary file and loads it through LoadFontIni;
 * reading again reuses the same font object. The tests then check how TextLen and GetHeight
 * measure with the loaded glyphs. A parameterised suite feeds damaged descriptions and expects
 * every value to stay within the tables. The last test checks the embedded default description
 * against its own raw keys.
 */
#include "render/font.h"
#include "render/font_fixture.h"
#include "startup/engine_startup.h"
#include "support/case_name.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantor::test {
namespace {

class FontIniTest : public ::testing::Test {
  protected:
    // The engine is started before each test, ahead of any font load.
    void SetUp() override { InitializeEngine(); }

    // Reads a description written into a temporary file.
    TGLFont& Read(const std::string& text) {
        // LoadFontIni returns 1 when the file was read. EXPECT rather than ASSERT lets the checks
        // that follow still run after a failed load.
        EXPECT_EQ(font.LoadFontIni(dir.Write("f.ini", text)), 1);
        return font;
    }

    TempDir dir;
    TGLFont font;
};

TEST_F(FontIniTest, ReadsGlyphBlocks) {
    // The text covers a leading space in a value, a comma used as the decimal mark, an explicit
    // plus sign and CRLF line ends.
    Read("[Header]\r\nMajorVer=1\r\n\r\n[FontData]\r\nNumFont=2\r\nSpaceWidth= 4\r\n"
         "0Char=65\r\n0A=-1\r\n0C=7\r\n0Wid=9\r\n0Hgt=17\r\n0X1=0,5\r\n0Y1=0.25\r\n0X2=1\r\n"
         "0Y2=0.375\r\n1Char=66\r\n1A=+2\r\n1C=3\r\n1Wid=4\r\n1Hgt=12\r\n");
    // The text has twenty lines counting the blank one between the sections, and nineteen are
    // expected to be kept.
    EXPECT_EQ(font.ini_lines.size(), 19u);
    EXPECT_EQ(font.ini_lines[0], "[Header]");
    EXPECT_EQ(font.NUMFONTS, 2);
    EXPECT_EQ(font.SpaceWidth, 4);
    const TGLFontInfo& a = font.F[0];
    EXPECT_EQ(a.char_, "65");
    EXPECT_EQ(std::vector<int>({a.A, a.C, a.Wid, a.Hgt}), std::vector<int>({-1, 7, 9, 17}));
    EXPECT_EQ(std::vector<float>({a.x1, a.y1, a.x2, a.y2}),
              std::vector<float>({0.5f, 0.25f, 1, 0.375f}));
    EXPECT_EQ(font.F[1].A, 2);
    EXPECT_EQ(font.F[1].x1, 0.0f); // missing keys read as 0
    EXPECT_EQ(font.CharLookup['A'], 0);
    EXPECT_EQ(font.CharLookup['B'], 1);
    EXPECT_EQ(font.GetHeight(), 17);
    EXPECT_EQ(font.TextLen("  "), 8);
    // The advance is A + C, not Wid: glyph 0 gives -1 + 7 = 6 and glyph 1 gives 2 + 3 = 5.
    EXPECT_EQ(font.TextLen("AB"), 6 + 5);
    // No glyph: measured as glyph 0, including byte 255 and the bytes of UTF-8.
    EXPECT_EQ(font.TextLen("?\xff\xc3\xa9"), 4 * 6);
}

TEST_F(FontIniTest, KeysAreFoundByContainmentInFileOrder) {
    // "1A=" is inside "11A=": listed first, the later block reads its own
    // line; listed after, glyph 1 takes glyph 11's values.
    std::string text = "NumFont=12\n";
    for (int n : {1, 11})
        text += std::to_string(n) + "A=" + std::to_string(n * 10) + "\n";
    // Here "1A=10" comes before "11A=110", so glyph 1 finds its own line first.
    EXPECT_EQ(Read(text).F[1].A, 10);
    EXPECT_EQ(font.F[11].A, 110);
    // In this order the first line that contains "1A=" is "11A=110", so glyph 1 reads 110.
    EXPECT_EQ(Read("NumFont=12\n11A=110\n1A=10\n").F[1].A, 110);
    // Returns the text after '=', or an empty string when no line has the key.
    EXPECT_EQ(font.GetIniLineByKey("NumFont"), "12");
    EXPECT_EQ(font.GetIniLineByKey("Missing"), "");
}

struct TBrokenCase {
    const char* name;
    std::string text;
    int numfonts;
};

// The number after each text is the NUMFONTS expected once it is read. A count of 300 is cut to
// 255, and a negative or non-numeric count, or a key without '=', leaves 0.
const TBrokenCase kBroken[] = {
    {"empty", "", 0},
    {"negative count", "NumFont=-3\n0Char=65\n", 0},
    {"count above the table", "NumFont=300\n", 255},
    {"count not a number", "NumFont=lots\n", 0},
    {"key without value", "NumFont\n", 0},
    {"huge numbers", "NumFont=1\n0Char=99999999999\n0A=2147483647\n0C=2147483647\n", 1},
    {"codes out of range", "NumFont=3\n0Char=0\n1Char=255\n2Char=-65\n", 3},
    {"rectangle outside the texture", "NumFont=1\n0X1=-7\n0X2=1e30\n0Y1=nan\n0Y2=inf\n", 1},
};

class FontBrokenIniTest : public FontIniTest, public ::testing::WithParamInterface<TBrokenCase> {};

TEST_P(FontBrokenIniTest, ReadsWithinTheTables) {
    Read(GetParam().text);
    EXPECT_EQ(font.NUMFONTS, GetParam().numfonts);
    // Every entry must stay 0, also for codes given as 0, 255 or -65 and for the code in the
    // negative-count case.
    for (int code = 0; code < TGLFont::kMaxGlyphs; ++code)
        EXPECT_EQ(font.CharLookup[code], 0) << code;
    // Measures a string longer than the glyph table, ending in byte 255, with whatever glyph
    // values the case loaded.
    EXPECT_GE(font.TextLen(std::string(300, 'x') + "\xff"), INT32_MIN);
    // Covers the case that writes nan and inf into the rectangle: the stored y values must not sum
    // to NaN.
    EXPECT_FALSE(std::isnan(font.F[0].y1 + font.F[0].y2));
}

INSTANTIATE_TEST_SUITE_P(Descriptions, FontBrokenIniTest, ::testing::ValuesIn(kBroken), CaseName());

TEST_F(FontIniTest, LaterGlyphWithTheSameCodeWins) {
    Read("NumFont=3\n0Char=65\n1Char=66\n2Char=65\n");
    // Glyphs 0 and 2 both claim code 65, and the later one is kept.
    EXPECT_EQ(font.CharLookup['A'], 2);
    EXPECT_EQ(font.CharLookup['B'], 1);
}

TEST_F(FontIniTest, MissingDescriptionFails) {
    EXPECT_EQ(font.LoadFontIni(dir.str() + "/none.ini"), 0);
    // A name with the incbin:: prefix that is not embedded fails just as a missing file does.
    EXPECT_EQ(font.LoadFontIni("incbin::none.ini"), 0);
}

TEST_F(FontIniTest, DefaultFontDescribesPrintableAscii) {
    ASSERT_EQ(font.LoadFontIni("incbin::Arial9.ini"), 1);
    ASSERT_EQ(font.NUMFONTS, 95);
    const auto keys = IniKeys(EmbeddedBytes("Arial9.ini"));
    for (int n = 0; n < 95; ++n) {
        const TGLFontInfo& g = font.F[n];
        SCOPED_TRACE(n);
        // Glyph n describes character code 32 + n, so the 95 glyphs run from space up to code 126.
        EXPECT_EQ(font.CharLookup[32 + n], n);
        EXPECT_EQ(g.Hgt, 17);
        // The cell width exceeds the advance A + C by either 2 or 3 pixels.
        EXPECT_TRUE(g.Wid - (g.A + g.C) == 2 || g.Wid - (g.A + g.C) == 3);
        // Cells lie on whole texels of the 128 x 128 texture.
        EXPECT_EQ(g.x1 * 128, std::round(g.x1 * 128));
        EXPECT_EQ(g.y1 * 128, std::round(g.y1 * 128));
        // The cell width in texels matches Wid, and its height matches the 17-pixel glyph height.
        EXPECT_EQ((g.x2 - g.x1) * 128, g.Wid);
        EXPECT_EQ((g.y2 - g.y1) * 128, 17);
        EXPECT_TRUE(g.x1 >= 0 && g.x2 <= 1 && g.y1 >= 0 && g.y2 <= 1);
        // IniAdvance works the advance out from the raw keys of the embedded file, independently
        // of the font's table.
        EXPECT_EQ(font.TextLen(std::string(1, char(32 + n))),
                  IniAdvance(keys, static_cast<unsigned char>(32 + n)));
    }
    EXPECT_EQ(font.GetHeight(), 17);
    EXPECT_EQ(font.TextLen("   "), 3 * font.SpaceWidth);
}

} // namespace
} // namespace vantor::test
