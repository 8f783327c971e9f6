/*
 * Builds a test world whose one camera renders into a framebuffer made directly with GL, so pixel
 * and depth checks do not depend on the engine's own buffers. SetUp needs a GL context and the
 * engine shaders, overrides the shader environment's buffer size to match the target, and saves
 * the old environment so TearDown can put it back. TearDown frees the world, deletes the GL
 * objects, switches null draw mode off and returns GL state to its defaults, so tests can run in
 * any order. Frame renders and waits; Albedo and Depths read from the bound framebuffer with rows
 * flipped so that y counts from the top.
 */
#pragma once
// A world with one camera drawing into a 64x64 offscreen G-buffer (two
// colour targets and depth), and pixel reads from it.

#include "geometry/mesh.h"
#include "geometry/mesh_api.h"
#include "render/batch.h"
#include "render/render_world.h"
#include "render/shader_environment.h"
#include "scene/camera.h"
#include "scene/entity_api.h"
#include "scene/world.h"
#include "scene/world_api.h"
#include "support/gl_context.h"

#include "shader_fixture.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>

namespace vantor::test {

// Side of the square target in pixels; the centre pixel, 32, is the origin the batch tests place
// their grid around.
inline constexpr int kTargetSize = 64;

class CameraGLTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(RequireGLContext());
        RegisterEngineShaders();
        world = CreateWorld();
        ASSERT_NE(world, nullptr);
        MakeTarget();
        // A copy is kept before the size is overridden, so TearDown can restore the environment
        // other tests expect.
        saved = ShaderEnvironment();
        ShaderEnvironment().bufferwidth = ShaderEnvironment().bufferheight = kTargetSize;
        camera = CreateCamera();
        EnsureRenderCapabilities();
    }
    void TearDown() override {
        // The world is freed while the target still exists, and the default framebuffer is bound
        // again before the target's objects are deleted.
        FreeWorld(world);
        ShaderEnvironment() = saved;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(2, targets);
        glDeleteRenderbuffers(1, &depth);
        // Undoes any test that turned null draw mode on.
        SetNullDrawMode(0);
        RestDefaultGLState();
    }

    // The pass leaves its resting state (culling, alpha test...); later tests expect GL's defaults.
    static void RestDefaultGLState() {
        for (GLenum cap :
             {GL_CULL_FACE, GL_ALPHA_TEST, GL_COLOR_MATERIAL, GL_NORMALIZE, GL_DEPTH_TEST})
            glDisable(cap);
        glFrontFace(GL_CCW);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
    }

    void MakeTarget() {
        // Leaves fbo bound when it returns; Albedo and Depths read from whatever framebuffer is
        // bound.
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenTextures(2, targets);
        for (int i = 0; i < 2; ++i) {
            glBindTexture(GL_TEXTURE_2D, targets[i]);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTargetSize, kTargetSize, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, nullptr);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_TEXTURE_2D,
                                   targets[i], 0);
        }
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kTargetSize, kTargetSize);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        const GLenum buffers[] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
        // Both colour targets receive output, so the albedo in attachment 0 is written together
        // with the second target.
        glDrawBuffers(2, buffers);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    }

    // Renders one frame and waits for the driver, so query answers are in.
    void Frame(int mode = 0) {
        RenderWorld(mode);
        glFinish();
    }

    // Albedo at screen pixel (x, y), y counted from the top.
    std::array<int, 4> Albedo(int x, int y) const {
        std::array<unsigned char, 4> p{};
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        // Converts a row counted from the top into GL's bottom-up row: y = 0 reads GL row 63.
        glReadPixels(x, kTargetSize - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return {p[0], p[1], p[2], p[3]};
    }

    // Depth rows, top row first.
    std::array<float, kTargetSize * kTargetSize> Depths() const {
        std::array<float, kTargetSize * kTargetSize> raw{}, flipped{};
        glReadPixels(0, 0, kTargetSize, kTargetSize, GL_DEPTH_COMPONENT, GL_FLOAT, raw.data());
        for (int y = 0; y < kTargetSize; ++y)
            for (int x = 0; x < kTargetSize; ++x)
                flipped[y * kTargetSize + x] = raw[(kTargetSize - 1 - y) * kTargetSize + x];
        return flipped;
    }

    TWorld* world = nullptr;
    TCamera* camera = nullptr;
    TShaderEnvironment saved;
    // GL object names, zero until MakeTarget creates them; TearDown deletes all four.
    GLuint fbo = 0, targets[2] = {}, depth = 0;
};

} // namespace vantor::test
