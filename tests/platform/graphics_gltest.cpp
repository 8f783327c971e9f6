/*
 * Opens real SDL windows with GL contexts and checks their size, flags, title, drawing and event
 * handling. Calls with five arguments ending in 0 ask for full screen, and the two-argument form
 * asks for a plain window; Graphics returns 1 on success. The fixture's TearDown calls EndGraphics
 * after every test, even after a failed ASSERT, so each test opens from a fresh state.
 */
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/sdl_video.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace vantor {
namespace {

class GraphicsWindow : public ::testing::Test {
  protected:
    void TearDown() override { EndGraphics(); }
};

TEST_F(GraphicsWindow, FullScreenOpensAtTheRequestedSizeWithACompatibilityContext) {
    SetAppTitle("Before opening");
    ASSERT_EQ(Graphics(1920, 1200, 32, 60, 0), 1);
    EXPECT_EQ(GraphicsWidth(), 1920);
    EXPECT_EQ(GraphicsHeight(), 1200);
    // The name must be qualified because the fixture's class name hides the function inside test
    // bodies.
    EXPECT_STREQ(SDL_GetWindowTitle(vantor::GraphicsWindow()), "Before opening");

    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // Major times ten plus minor must reach 21, so 2.1 passes and 3.0 counts as 30.
    EXPECT_GE(major * 10 + minor, 21);
    // Fixed-function calls only exist in a compatibility context.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_NE(glCreateShader, nullptr);

    EXPECT_TRUE(SDL_GetWindowFlags(vantor::GraphicsWindow()) & SDL_WINDOW_FULLSCREEN);
    Flip(-1);

    SetAppTitle("After opening");
    EXPECT_STREQ(SDL_GetWindowTitle(vantor::GraphicsWindow()), "After opening");
}

// Unlike 1920x1200 above, 800x600 is not an available mode, so the window comes up borderless at
// the requested size.
TEST_F(GraphicsWindow, FullScreenFallsBackToABorderlessWindowWhereTheModeIsMissing) {
    // Xvfb offers its screen size as its only mode.
    ASSERT_EQ(Graphics(800, 600, 32, 60, 0), 1);
    EXPECT_EQ(GraphicsWidth(), 800);
    EXPECT_EQ(GraphicsHeight(), 600);
    EXPECT_TRUE(SDL_GetWindowFlags(vantor::GraphicsWindow()) & SDL_WINDOW_BORDERLESS);
    Flip(-1);
}

TEST_F(GraphicsWindow, WindowedModeClearsAndFlips) {
    ASSERT_EQ(Graphics(320, 240), 1);
    EXPECT_EQ(GraphicsWidth(), 320);
    EXPECT_EQ(GraphicsHeight(), 240);
    EXPECT_FALSE(SDL_GetWindowFlags(vantor::GraphicsWindow()) &
                 (SDL_WINDOW_BORDERLESS | SDL_WINDOW_FULLSCREEN));
    // The pixel is read before any Flip, because the back buffer's contents after a swap are
    // undefined.
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[1], 255);
    Flip(0);
    Flip(-1);
    // TearDown calls EndGraphics again after this call.
    EndGraphics();
    EXPECT_EQ(GraphicsWidth(), 0);
    EXPECT_EQ(vantor::GraphicsWindow(), nullptr);
}

// FlushKeys drops earlier input, and Flip(0) then drains the queued events. The keypad plus
// therefore counts as hit and still held, and the quit request counts as an Escape hit.
TEST_F(GraphicsWindow, QueuedEventsReachKeyHit) {
    ASSERT_EQ(Graphics(320, 240), 1);
    FlushKeys();
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_KP_PLUS;
    SDL_PushEvent(&e);
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    Flip(0);
    EXPECT_EQ(KeyHit(KEY_NUMADD), 1);
    EXPECT_EQ(KeyDown(KEY_NUMADD), 1);
    EXPECT_EQ(KeyHit(KEY_ESCAPE), 1);
}

} // namespace
} // namespace vantor
