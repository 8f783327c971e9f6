/*
 * Saves buffers to image files and decodes them with ImageMagick's convert into raw top-down RGB,
 * so orientation and colours can be checked apart from the saving code. TwoBands makes a buffer
 * whose top 8 rows are red and the rest blue, so a flipped file puts red at the bottom. The file
 * format follows the extension in either case; an extension it does not handle gives 0 and writes
 * no file. One test also saves the back buffer and reads only the drawn part of a larger texture
 * through GetPixels.
 */
#include "render/buffer_fixture.h"

#include "support/test_support.h"

namespace vantor {
namespace {

using test::BufferTest;
using test::Fill;
using test::TRGBA;

// The picture ImageMagick reads from a file, as 8-bit RGB rows top-down.
std::string DecodeRGB(const std::string& path, const test::TempDir& dir) {
    // Needs /usr/bin/convert; -auto-orient applies any orientation tag, and a failed run gives an
    // empty string, which then fails the size check.
    const std::string out = dir.str() + "/decoded.rgb";
    if (test::RunProgram({"/usr/bin/convert", path, "-auto-orient", "-depth", "8", "rgb:" + out}) !=
        0)
        return "";
    return test::ReadFile(out);
}

TRGBA PixelAt(const std::string& rgb, int width, int x, int y) {
    // Byte offset of pixel (x, y) in 3-byte rows, e.g. (2, 2) at width 64 is (2 * 64 + 2) * 3 =
    // 390.
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    // Out of range gives -1 in every channel, which no expected colour can match.
    if (i + 2 >= rgb.size()) return {-1, -1, -1, -1};
    return {uint8_t(rgb[i]), uint8_t(rgb[i + 1]), uint8_t(rgb[i + 2]), 255};
}

// A buffer with its top rows (in 2D terms) red and the rest blue.
Ref<TBuffer> TwoBands(int w, int h) {
    Ref<TBuffer> b = CreateBuffer(w, h, 3);
    if (!b) return b;
    Fill(b, {0, 0, 255, 255});
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, b->framebuffer);
    glEnable(GL_SCISSOR_TEST);
    // Rows h-8 to h-1 in GL's bottom-up order are the top 8 rows of the picture, e.g. rows 40 to
    // 47 of 48.
    glScissor(0, h - 8, w, 8);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    CurrentBuffer()->Restore();
    return b;
}

TEST_F(BufferTest, SavesAsPngAndJpegTheRightWayUp) {
    test::TempDir dir;
    Ref<TBuffer> b = TwoBands(64, 48);
    ASSERT_TRUE(b);
    const struct {
        const char* name;
        int tolerance;
    } cases[] = {
        {"shot.png", 0}, {"SHOT2.PNG", 0}, {"shot.jpg", 12}, {"shot.bmp", 0}, {"shot.tga", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.str() + "/" + c.name;
        ASSERT_EQ(SaveBuffer(b, path, 90), 1);
        const std::string rgb = DecodeRGB(path, dir);
        ASSERT_EQ(rgb.size(), 64u * 48u * 3u);
        // (2, 2) lies in the red top band and (60, 40) in the blue lower part, so a file stored
        // upside down fails both checks.
        test::ExpectNear(PixelAt(rgb, 64, 2, 2), {255, 0, 0, 255}, c.tolerance);
        test::ExpectNear(PixelAt(rgb, 64, 60, 40), {0, 0, 255, 255}, c.tolerance);
    }
    // A PNG file starts with one signature byte followed by the letters PNG, so the upper-case
    // name still produced a PNG.
    EXPECT_EQ(test::ReadFile(dir.str() + "/SHOT2.PNG").substr(1, 3), "PNG");
    EXPECT_EQ(SaveBuffer(b, dir.str() + "/shot.xyz"), 0);
    EXPECT_EQ(SaveBuffer(b, dir.str() + "/shot.dds"), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "shot.xyz"));
}

TEST_F(BufferTest, SavesTheBackBufferAndOnlyTheDrawnPartOfALargerTexture) {
    test::TempDir dir;
    const int w = BufferWidth(BackBuffer()), h = BufferHeight(BackBuffer());
    Fill(BackBuffer(), {0, 255, 0, 255});
    const std::string path = dir.str() + "/back.png";
    ASSERT_EQ(SaveBuffer(BackBuffer(), path), 1);
    std::string rgb = DecodeRGB(path, dir);
    ASSERT_EQ(rgb.size(), size_t(w) * h * 3);
    test::ExpectNear(PixelAt(rgb, w, w / 2, h / 2), {0, 255, 0, 255});

    // Drawn area 32x24 inside a 64x48 texture: the saved picture is 32x24.
    Ref<TBuffer> b = TwoBands(64, 48);
    ASSERT_TRUE(b);
    // Limiting the drawn area to 32x24 makes GetPixels return only that part, GL rows 0 to 23, all
    // blue, since the red band lies in rows 40 to 47.
    b->drawwidth = 32;
    b->drawheight = 24;
    Ref<TPixmap> pixels = b->GetPixels();
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width, 32);
    EXPECT_EQ(pixels->height, 24);
    EXPECT_EQ(pixels->Row(0)[2], 255); // bottom GL row, blue, comes last
    EXPECT_EQ(pixels->Row(23)[2], 255);
    EXPECT_EQ(SaveBuffer(nullptr, path), 0);
}

} // namespace
} // namespace vantor
