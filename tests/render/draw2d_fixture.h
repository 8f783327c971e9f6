#pragma once
// 2D drawing tests: a framebuffer object the size of the window, set up as
// the engine's buffers set it (pixel projection, origin top-left), with the
// 2D state at its defaults and pixels read back top-down.

#include "platform/graphics.h"
#include "render/draw2d.h"
#include "support/gl_context.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vantor::test {

struct TRGBA {
    int r = 0, g = 0, b = 0, a = 0;
    bool operator==(const TRGBA&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const TRGBA& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// The pixels of a filled box as "x,y", in reading order (as Draw2DTest::Lit).
inline std::vector<std::string> Box(int x1, int y1, int x2, int y2) {
    std::vector<std::string> box;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            box.push_back(std::to_string(x) + "," + std::to_string(y));
    return box;
}

class Draw2DTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(RequireGLContext());
        width = GraphicsWidth();
        height = GraphicsHeight();
        glGenFramebuffersEXT(1, &fbo);
        glGenRenderbuffersEXT(1, &colour);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, fbo);
        glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, colour);
        glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_RGBA8, width, height);
        glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT,
                                     GL_RENDERBUFFER_EXT, colour);
        ASSERT_EQ(glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT),
                  GLenum(GL_FRAMEBUFFER_COMPLETE_EXT));
        glUseProgram(0);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glViewport(0, 0, width, height);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, width, height, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        SetBlend(0);
        SetColorf(1, 1, 1, 1);
        SetViewport(nullptr);
        Clear({0, 0, 0, 0});
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    void TearDown() override {
        // 2D drawing leaves culling on, as the renderer keeps it; other
        // tests in this program expect GL's defaults.
        glDisable(GL_CULL_FACE);
        SetViewport(nullptr);
        SetBlend(0);
        SetColorf(1, 1, 1, 1);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        glDeleteRenderbuffersEXT(1, &colour);
        glDeleteFramebuffersEXT(1, &fbo);
    }

    void Clear(TRGBA c) {
        glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // The whole buffer, rows top-down, 8-bit RGBA.
    std::vector<uint8_t> Pixels() {
        std::vector<uint8_t> raw(size_t(width) * height * 4), out(raw.size());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
        const size_t row = size_t(width) * 4;
        for (int y = 0; y < height; ++y)
            std::copy_n(raw.data() + (height - 1 - y) * row, row, out.data() + y * row);
        return out;
    }
    TRGBA At(const std::vector<uint8_t>& p, int x, int y) const {
        const uint8_t* q = p.data() + (size_t(y) * width + x) * 4;
        return {q[0], q[1], q[2], q[3]};
    }
    // Pixels whose red channel is not zero, as "x,y" in reading order.
    std::vector<std::string> Lit(const std::vector<uint8_t>& p) const {
        std::vector<std::string> lit;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (At(p, x, y).r) lit.push_back(std::to_string(x) + "," + std::to_string(y));
        return lit;
    }
    int width = 0, height = 0;
    GLuint fbo = 0, colour = 0;
};

} // namespace vantor::test
