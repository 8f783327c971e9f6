/*
 * Checks 2D drawing on Draw2DTest's framebuffer. Parameterized tables give the exact pixels that
 * each shape lights and the colour that each blend mode leaves over a known background. Single
 * tests cover alpha testing, the GL state left after drawing, and the scissor box set by
 * SetViewport. Expected pixel lists are built with Box and Join in reading order, because the
 * comparison with Lit depends on order.
 */
#include "render/draw2d_fixture.h"
#include "support/case_name.h"

namespace vantor::test {
namespace {

struct TShapeCase {
    const char* name;
    void (*draw)();
    std::vector<std::string> lit;
};

// a is taken by value, so the copy gets b appended and the caller's list stays as it was.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A negative width or height extends left or up from the start and leaves out the start row or
// column: DrawRect(20, 20, -4, -3) covers x 16..19 and y 17..19. A zero size lights nothing. Lines
// include both endpoints in either direction.
const TShapeCase kShapes[] = {
    {"one pixel rect", [] { DrawRect(10, 10, 1, 1); }, {"10,10"}},
    {"column rect", [] { DrawRect(10, 10, 1, 5); }, Box(10, 10, 10, 14)},
    {"row rect", [] { DrawRect(10, 10, 5, 1); }, Box(10, 10, 14, 10)},
    {"filled rect", [] { DrawRect(3, 4, 6, 2); }, Box(3, 4, 8, 5)},
    {"negative rect", [] { DrawRect(20, 20, -4, -3); }, Box(16, 17, 19, 19)},
    {"negative column", [] { DrawRect(7, 9, 1, -3); }, Box(7, 6, 7, 8)},
    {"empty rect", [] { DrawRect(7, 9, 0, 5); }, {}},
    {"plot", [] { Plot(0, 0); }, {"0,0"}},
    {"row line", [] { DrawLine(0, 0, 3, 0); }, Box(0, 0, 3, 0)},
    {"reversed column line", [] { DrawLine(5, 9, 5, 2); }, Box(5, 2, 5, 9)},
    {"point line", [] { DrawLine(4, 4, 4, 4); }, {"4,4"}},
    {"diagonal line", [] { DrawLine(1, 1, 4, 4); }, {"1,1", "2,2", "3,3", "4,4"}},
    {"two shapes",
     [] {
         Plot(30, 2);
         DrawRect(28, 4, 3, 2);
     },
     Join({"30,2"}, Box(28, 4, 30, 5))},
};

class Draw2DShapeTest : public Draw2DTest, public ::testing::WithParamInterface<TShapeCase> {};

TEST_P(Draw2DShapeTest, LightsExactlyItsPixels) {
    SetColorf(1, 0.5f, 0, 1);
    GetParam().draw();
    const std::vector<uint8_t> p = Pixels();
    EXPECT_EQ(Lit(p), GetParam().lit);
    // Only the first listed pixel is checked for colour. stoi on the whole string stops at the
    // comma to give x, and the text after the comma gives y.
    if (!GetParam().lit.empty()) {
        const int x = std::stoi(GetParam().lit[0]);
        const int y = std::stoi(GetParam().lit[0].substr(GetParam().lit[0].find(',') + 1));
        EXPECT_EQ(At(p, x, y), (TRGBA{255, 128, 0, 255}));
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, Draw2DShapeTest, ::testing::ValuesIn(kShapes), CaseName());

struct TBlendCase {
    const char* name;
    int mode;
    TRGBA expected;
};

// Destination (0.4, 0.6, 0.8) under a source of (0.5, 0.25, 1) at alpha 0.5.
const TBlendCase kBlends[] = {
    {"none", BLEND_NONE, {128, 64, 255, 128}},
    {"alpha", BLEND_ALPHA, {115, 108, 230, 191}},
    {"add", BLEND_ADD, {230, 217, 255, 255}},
    {"multiply", BLEND_MULTIPLY, {51, 38, 204, 128}},
    {"modulate2x", BLEND_MODULATE2X, {102, 77, 255, 255}},
};

class Draw2DBlendTest : public Draw2DTest, public ::testing::WithParamInterface<TBlendCase> {};

TEST_P(Draw2DBlendTest, CombinesWithTheBuffer) {
    const TBlendCase& c = GetParam();
    // The clear gives a destination of 0.4, 0.6, 0.8. Traced for red: under alpha it is 0.5*0.5 +
    // 0.4*0.5 = 0.45, or 115; under add 0.5 + 0.4 = 0.9, or 230; under multiply 0.5*0.4 = 0.2, or
    // 51; under modulate2x twice that, or 102.
    Clear({102, 153, 204, 255});
    SetBlend(c.mode);
    SetColorf(0.5f, 0.25f, 1, 0.5f);
    DrawRect(2, 2, 4, 4);
    // Pixel (3, 3) lies inside the 4x4 rectangle at (2, 2). A tolerance of 1 absorbs rounding of
    // the 8-bit values.
    const TRGBA got = At(Pixels(), 3, 3);
    EXPECT_NEAR(got.r, c.expected.r, 1);
    EXPECT_NEAR(got.g, c.expected.g, 1);
    EXPECT_NEAR(got.b, c.expected.b, 1);
    EXPECT_NEAR(got.a, c.expected.a, 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, Draw2DBlendTest, ::testing::ValuesIn(kBlends), CaseName());

TEST_F(Draw2DTest, AlphaTestModeDropsFragmentsBelowTheReference) {
    glAlphaFunc(GL_GREATER, 0.5f); // the renderer's set-up chooses the function
    SetBlend(BLEND_ALPHATEST);
    SetColorf(1, 1, 1, 0.25f);
    // Alpha 0.25 fails GREATER 0.5 and writes nothing. The 0.75 rectangle passes, and its alpha
    // reads back as 0.75*255, or 191.
    DrawRect(0, 0, 4, 4);
    SetColorf(1, 1, 1, 0.75f);
    DrawRect(10, 0, 4, 4);
    const std::vector<uint8_t> p = Pixels();
    EXPECT_EQ(At(p, 1, 1), (TRGBA{0, 0, 0, 0}));
    EXPECT_EQ(At(p, 11, 1), (TRGBA{255, 255, 255, 191}));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
}

TEST_F(Draw2DTest, DrawingLeavesNoStateBehind) {
    SetBlend(BLEND_ALPHA);
    SetColorf(0.25f, 0.5f, 0.75f, 1);
    // The unary + turns each capture-less lambda into a plain function pointer, so the list has
    // one element type. Each drawer starts with blending on and the GL colour at zero, and must
    // leave the colour white and blending and alpha testing off.
    for (void (*draw)() : {+[] { DrawRect(0, 0, 5, 5); }, +[] { Plot(1, 1); },
                           +[] { DrawLine(0, 0, 3, 3); }, +[] { DrawText("Hi", 0, 0); }}) {
        glEnable(GL_BLEND);
        glColor4f(0, 0, 0, 0);
        draw();
        GLfloat colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        EXPECT_EQ(TVec4(colour[0], colour[1], colour[2], colour[3]), Vec4(1));
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    }
    // Culling stays on with counter-clockwise front faces, and the 2D colour and blend mode
    // outlive the GL resets.
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(GetColor(), Vec4(0.25f, 0.5f, 0.75f, 1));
    EXPECT_EQ(GetBlend(), BLEND_ALPHA);
    GLint front = 0;
    glGetIntegerv(GL_FRONT_FACE, &front);
    EXPECT_EQ(front, GL_CCW);
}

TEST_F(Draw2DTest, ViewportScissorsFromTheWindowTop) {
    const TVec4 rect{10, 20, 100, 50};
    SetViewport(rect);
    GLint box[4];
    glGetIntegerv(GL_SCISSOR_BOX, box);
    // The scissor y is measured from the bottom: height - (20 + 50) = height - 70.
    EXPECT_EQ(std::vector<int>(box, box + 4), (std::vector<int>{10, height - 70, 100, 50}));
    EXPECT_EQ(GetViewport(), rect);
    DrawRect(0, 0, width, height);
    EXPECT_EQ(Lit(Pixels()), Box(10, 20, 109, 69));

    SetViewport(nullptr);
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_EQ(GetViewport(), (TVec4{0, 0, float(width), float(height)}));
}

TEST_F(Draw2DTest, ViewportTruncatesAndRefusesNegativeSizes) {
    // x, y and width truncate (2.9 to 2, 10.5 to 10). The negative height comes out as 0 with no
    // GL error, so a full-screen rectangle lights nothing.
    SetViewport(TVec4{2.9f, 3.7f, 10.5f, -4});
    GLint box[4];
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(std::vector<int>(box, box + 4), (std::vector<int>{2, height, 10, 0}));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    DrawRect(0, 0, width, height);
    EXPECT_TRUE(Lit(Pixels()).empty());
}

} // namespace
} // namespace vantor::test
