#pragma once
// Shared pieces of the render-buffer tests: a fixture that leaves the back
// buffer current, and raw GL fills and read-backs that bypass the code
// under test.

#include "render/buffer.h"
#include "support/gl_context.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>

namespace vantor::test {

using TRGBA = std::array<int, 4>;

class BufferTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(RequireGLContext());
        SetBuffer(BackBuffer());
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    void TearDown() override {
        SetBuffer(BackBuffer());
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
};

inline GLint BoundFramebuffer() {
    GLint fb = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &fb);
    return fb;
}

// Fills colour attachment `index` (GL_BACK for the back buffer) and, when
// depth >= 0, the depth of a buffer; the current buffer is bound again.
inline void Fill(TBuffer* buffer, TRGBA color, float depth = -1, int index = 0) {
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, buffer->framebuffer);
    glDrawBuffer(buffer->IsBackBuffer() ? GL_BACK : GL_COLOR_ATTACHMENT0_EXT + index);
    glClearColor(color[0] / 255.f, color[1] / 255.f, color[2] / 255.f, color[3] / 255.f);
    glClearDepth(depth < 0 ? 1 : depth);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | (depth >= 0 ? GL_DEPTH_BUFFER_BIT : 0));
    glDepthMask(GL_FALSE);
    glClearDepth(1);
    CurrentBuffer()->Restore();
}

// One pixel in GL's bottom-up rows.
inline TRGBA ReadColor(TBuffer* buffer, int x, int y, int index = 0) {
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, buffer->framebuffer);
    glReadBuffer(buffer->IsBackBuffer() ? GL_BACK : GL_COLOR_ATTACHMENT0_EXT + index);
    unsigned char p[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    CurrentBuffer()->Restore();
    return {p[0], p[1], p[2], p[3]};
}

inline float ReadDepth(TBuffer* buffer, int x, int y) {
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, buffer->framebuffer);
    float d = -1;
    glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &d);
    CurrentBuffer()->Restore();
    return d;
}

inline void ExpectNear(TRGBA got, TRGBA want, int tolerance = 1) {
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(got[i], want[i], tolerance) << "channel " << i;
}

} // namespace vantor::test
