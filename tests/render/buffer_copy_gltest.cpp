/*
 * Checks how buffers clear and copy: depth-only and colour-only clears, blits between buffers of
 * equal and unequal size, copies to and from the back buffer, and reading a colour attachment back
 * as pixels. Every test seeds its buffers with the fixture's raw GL fills and checks them with raw
 * read-backs, so only the call under test goes through the buffer code. The fixture makes the back
 * buffer current before each test and checks for GL errors after it, so a test that binds anything
 * itself must restore the current buffer's binding first.
 */
#include "render/buffer_fixture.h"

#include "assets/texture_api.h"
#include "render/draw2d.h"
#include "render/shader.h"
#include "runtime/abstract_path.h"
#include "startup/engine_startup.h"

#include <cstdlib>

namespace vantor {
namespace {

using test::BufferTest;
using test::ExpectNear;
using test::Fill;
using test::ReadColor;
using test::ReadDepth;
using test::TRGBA;

// Blue carries alpha 128, so copies and read-backs must keep alpha and not force it to opaque.
const TRGBA kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 128};

TEST_F(BufferTest, ClearUsesTheDrawingColourAndLeavesDepthWritesOff) {
    Ref<TBuffer> b = CreateBuffer(32, 32, 3);
    ASSERT_TRUE(b);
    // Colour red, depth 0.25; a depth-only clear must reset depth to 1.0 and leave the red colour
    // untouched.
    Fill(b, kRed, 0.25f);
    SetBuffer(b);
    SetColorf(0, 1, 0, 1);
    ClearBuffer(CLEAR_DEPTH);
    ExpectNear(ReadColor(b, 5, 5), kRed);
    EXPECT_FLOAT_EQ(ReadDepth(b, 5, 5), 1.0f);
    // Starts at GL_TRUE so that the check below only passes if ClearBuffer really turned depth
    // writes off afterwards.
    GLboolean depthwrites = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthwrites);
    EXPECT_EQ(depthwrites, GL_FALSE);

    Fill(b, kRed, 0.25f);
    // A colour clear uses the drawing colour set by SetColorf (green here) and keeps the 0.25
    // depth from the fill.
    ClearBuffer(CLEAR_COLOR);
    ExpectNear(ReadColor(b, 31, 31), kGreen);
    EXPECT_NEAR(ReadDepth(b, 5, 5), 0.25f, 1e-6);
    // With no flags nothing is cleared, so the green stays.
    ClearBuffer(0);
    ExpectNear(ReadColor(b, 0, 0), kGreen);
    // Puts the drawing colour back to white so later tests do not inherit green.
    SetColorf(1, 1, 1, 1);
}

TEST_F(BufferTest, CopiesBetweenBuffersBlit) {
    Ref<TBuffer> a = CreateBuffer(64, 64, 31), b = CreateBuffer(64, 64, 31);
    ASSERT_TRUE(a && b);
    // Flags 31 give four colour attachments and depth; slots 0, 1 and 3 get different colours,
    // while b starts transparent black with depth 1.
    Fill(a, kRed, 0.25f, 0);
    Fill(a, kGreen, -1, 1);
    Fill(a, kBlue, -1, 3);
    for (int i = 0; i < 4; ++i)
        Fill(b, {0, 0, 0, 0}, 1.0f, i);
    SetBuffer(a);
    // The mask asks for depth, slot 0 and slot 3, but not slot 1; the copy must leave a as the
    // current buffer and its framebuffer bound.
    CopyBuffer(a, b, BUFFER_DEPTH | BUFFER_COLOR0 | BUFFER_COLOR3);
    EXPECT_EQ(CurrentBuffer(), a.get());
    EXPECT_EQ(test::BoundFramebuffer(), a->framebuffer);
    ExpectNear(ReadColor(b, 63, 0, 0), kRed);
    ExpectNear(ReadColor(b, 0, 63, 1), {0, 0, 0, 0}); // not asked for
    ExpectNear(ReadColor(b, 10, 10, 3), kBlue);
    EXPECT_NEAR(ReadDepth(b, 30, 30), 0.25f, 1e-6);

    // Copying a buffer onto itself is skipped, so its contents stay red.
    CopyBuffer(a, a, 31); // nothing to do
    ExpectNear(ReadColor(a, 1, 1), kRed);
}

TEST_F(BufferTest, CopyStretchesBetweenSizes) {
    Ref<TBuffer> small = CreateBuffer(16, 16, 2), big = CreateBuffer(64, 64, 2);
    ASSERT_TRUE(small && big);
    Fill(small, kGreen);
    // A 16x16 source is stretched over the whole 64x64 target, so even the far corner (63, 63) is
    // green.
    CopyBuffer(small, big, BUFFER_COLOR0);
    ExpectNear(ReadColor(big, 0, 0), kGreen);
    ExpectNear(ReadColor(big, 63, 63), kGreen);
}

TEST_F(BufferTest, CopyToAndFromTheBackBuffer) {
    // The engine and its shader directory are set up first, which needs VANTOR_SOURCE_DIR set;
    // after the copy no shader is left current.
    InitializeEngine();
    RegisterAbstractPath(std::string(std::getenv("VANTOR_SOURCE_DIR")) + "/data/Shaders");
    const int w = BufferWidth(BackBuffer()), h = BufferHeight(BackBuffer());
    Ref<TBuffer> a = CreateBuffer(w, h, 3), b = CreateBuffer(w, h, 3);
    ASSERT_TRUE(a && b);
    // Top-left quarter green, so that a flipped copy would show.
    Fill(a, kRed, 0.5f);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, a->framebuffer);
    glEnable(GL_SCISSOR_TEST);
    // In GL's bottom-up coordinates this box, x 0 to w/2 and y h/2 to h, is the top-left quarter
    // of the picture.
    glScissor(0, h / 2, w / 2, h / 2);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    // Restore rebinds the current buffer's framebuffer after the raw bind above.
    CurrentBuffer()->Restore();

    Fill(BackBuffer(), kBlue, 1.0f);
    CopyBuffer(a, BackBuffer(), BUFFER_DEPTH | BUFFER_COLOR0);
    EXPECT_EQ(GetShader(), nullptr);
    // (1, h-2) is near the top-left corner in GL rows and must be green, while (w-2, 1) at the
    // bottom-right must stay red, so the copy is not mirrored or flipped.
    ExpectNear(ReadColor(BackBuffer(), 1, h - 2), kGreen);
    ExpectNear(ReadColor(BackBuffer(), w - 2, 1), kRed);
    // Depth is checked to 1e-3 only, looser than the 1e-6 used between offscreen buffers.
    EXPECT_NEAR(ReadDepth(BackBuffer(), w / 2, h / 2), 0.5f, 1e-3);

    CopyBuffer(BackBuffer(), b, BUFFER_COLOR0);
    ExpectNear(ReadColor(b, 1, h - 2), kGreen);
    ExpectNear(ReadColor(b, w - 2, 1), kRed);
}

TEST_F(BufferTest, ColourTexturesAreUsableForSampling) {
    // A non-square 8x4 buffer, so that swapped width and height would show in the pixmap size.
    Ref<TBuffer> b = CreateBuffer(8, 4, 3);
    ASSERT_TRUE(b);
    Fill(b, kBlue);
    Ref<TPixmap> pixels = GetTexturePixels(GetColorBuffer(b, 0));
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width, 8);
    EXPECT_EQ(pixels->height, 4);
    ExpectNear({pixels->pixels[0], pixels->pixels[1], pixels->pixels[2], pixels->pixels[3]}, kBlue);
}

} // namespace
} // namespace vantor
