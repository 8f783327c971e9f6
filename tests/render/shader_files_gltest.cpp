// The engine's own shader files on the real driver: every program builds
// under every header the engine injects, and the G-buffer holds what the
// lighting pass expects.

#include "render/shader.h"
#include "render/shader_environment.h"
#include "support/gl_context.h"

#include "shader_fixture.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>

namespace vantor {
namespace {

// GLEW's extension flags are valid only after GLEW has been initialised on a current context, so
// this is called only after RequireGLContext.
bool DriverHasInstancing() {
    return GLEW_ARB_draw_instanced;
}

class ShaderFilesGLTest : public ::testing::TestWithParam<test::TShaderCaps> {
  protected:
    // Every parameter needs a context and the indexed engine shader folder. Instancing
    // combinations are skipped on drivers without ARB_draw_instanced, because the diffuse test
    // then calls glDrawArraysInstancedARB.
    void SetUp() override {
        ASSERT_TRUE(test::RequireGLContext());
        test::RegisterEngineShaders();
        if (GetParam().instancing && !DriverHasInstancing())
            GTEST_SKIP() << "the driver has no instanced drawing";
    }
};

TEST_P(ShaderFilesGLTest, EveryProgramCompilesAndLinks) {
    // The global capability flags are set for this scope, so LoadShader builds each program under
    // this parameter's header. The previous flags come back when caps is destroyed.
    test::TScopedShaderCaps caps(GetParam());
    for (const auto& program : test::kEngineShaderPrograms) {
        SCOPED_TRACE(program.vert + " " + program.frag);
        // Empty definitions and GLSL version 120. A null Ref stops the test before compiled is
        // read.
        Ref<TShader> shader = LoadShader(program.vert, program.frag, "", 120);
        ASSERT_TRUE(shader);
        EXPECT_EQ(shader->reference->compiled, 1);
    }
}

// Two quads side by side, each an instance with its own colour, drawn with
// mesh_diffuse into a two-target G-buffer.
TEST_P(ShaderFilesGLTest, DiffuseMeshWritesTheGBufferContract) {
    test::TScopedShaderCaps caps(GetParam());
    // Materials leave their gloss published after drawing: start from the default.
    ShaderEnvironment().gloss = TShaderEnvironment().gloss;
    constexpr int kSize = 64;
    // Two RGBA8 colour targets and a 24-bit depth renderbuffer form the G-buffer. All these names
    // are deleted at the end of the test.
    GLuint fbo = 0, targets[2] = {}, depth = 0, texture = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenTextures(2, targets);
    for (int i = 0; i < 2; ++i) {
        glBindTexture(GL_TEXTURE_2D, targets[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_TEXTURE_2D, targets[i],
                               0);
    }
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kSize, kSize);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    const GLenum buffers[] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    // An FBO draws only to GL_COLOR_ATTACHMENT0 by default, so without this call attachment 1
    // would never be written.
    glDrawBuffers(2, buffers);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    glViewport(0, 0, kSize, kSize);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Red 128 (about 0.5) halves the red channel of the albedo, while the other channels pass
    // unchanged.
    const unsigned char texel[] = {128, 255, 255, 255};
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);

    TShaderEnvironment& env = ShaderEnvironment();
    // The environment is global. Specular is changed before the load and draw, and the saved copy
    // is written back afterwards so later tests see the old values.
    const TShaderEnvironment saved = env;
    env.specular = 0.75f;
    Ref<TShader> shader =
        LoadShader("abstract::mesh_diffuse.vert", "abstract::mesh_diffuse.frag", "", 120);
    ASSERT_TRUE(shader);
    SetShader(shader);
    // Column-major placements: x offset in element 12, instance colour in 3, 7, 11, 15.
    std::array<float, 32> instances{};
    // Instance 0 scales blue by 0.5, and instance 1 scales red by 0.5.
    const float colours[2][4] = {{1, 1, 0.5f, 1}, {0.5f, 1, 1, 1}};
    for (int i = 0; i < 2; ++i) {
        float* m = &instances[16 * i];
        // The scale stays identity and only x is shifted. The one-unit-wide quad, from x -0.5 to
        // 0.5, covers -1..0 for instance 0 and 0..1 for instance 1 under identity matrices, so
        // pixel x 16 falls in the left quad and x 48 in the right.
        m[0] = m[5] = m[10] = 1;
        m[12] = i == 0 ? -0.5f : 0.5f;
        for (int r = 0; r < 4; ++r)
            m[4 * r + 3] = colours[i][r];
    }
    const float quad[] = {-0.5f, -1, 0, 0.5f, -1, 0, 0.5f, 1, 0, -0.5f, 1, 0};
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The material colour (1, 0.5, 1), the normal and the texture coordinate are current values
    // rather than arrays, since only the vertex array is enabled.
    glColor4f(1, 0.5f, 1, 1);
    glNormal3f(0, 0, 1);
    glMultiTexCoord2f(GL_TEXTURE0, 0.5f, 0.5f);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, quad);
    // The instanced path sends both matrices as one uniform array and draws two instances.
    // Otherwise each matrix is sent alone before its own draw.
    if (GetParam().instancing) {
        shader->reference->uniform_instancematrix->SetMat4(instances.data(), 2);
        glDrawArraysInstancedARB(GL_TRIANGLE_FAN, 0, 4, 2);
    } else {
        for (int i = 0; i < 2; ++i) {
            shader->reference->uniform_instancematrix->SetMat4(&instances[16 * i], 1);
            glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
        }
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    SetShader(nullptr);
    env = saved;

    // Reads one RGBA pixel at mid-height from colour attachment target.
    auto pixel = [&](int target, int x) {
        std::array<unsigned char, 4> p{};
        glReadBuffer(GL_COLOR_ATTACHMENT0 + target);
        glReadPixels(x, kSize / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    auto expectNear = [](std::array<int, 4> got, std::array<int, 4> want) {
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(got[c], want[c], 2) << "channel " << c;
    };
    // albedo = texture x material colour x instance colour; alpha = specular.
    expectNear(pixel(0, kSize / 4), {128, 128, 128, 191});
    // Left: texel (0.5,1,1) times material (1,0.5,1) times instance (1,1,0.5) gives 0.5 each,
    // which is 128. Right: (0.5,1,1) times (1,0.5,1) times (0.5,1,1) gives (0.25,0.5,1), which is
    // 64,128,255. Alpha is 0.75 times 255, about 191, and the tolerance of 2 absorbs rounding.
    expectNear(pixel(0, 3 * kSize / 4), {64, 128, 255, 191});
    // Eye-space normal (0, 0, 1) mapped to 0..1; alpha = gloss.
    expectNear(pixel(1, kSize / 4), {128, 128, 255, 128});
    // Normal (0,0,1) becomes (0.5,0.5,1), which is 128,128,255 in both quads. The expected alpha
    // of 128 means the default gloss is written as about 0.5.
    expectNear(pixel(1, 3 * kSize / 4), {128, 128, 255, 128});

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteTextures(2, targets);
    glDeleteTextures(1, &texture);
    glDeleteRenderbuffers(1, &depth);
    glDeleteFramebuffers(1, &fbo);
    // Puts back the current colour changed above, because it is context state that later tests
    // share.
    glColor4f(1, 1, 1, 1);
}

// One instance per entry of kShaderCapCombos, named by its label.
INSTANTIATE_TEST_SUITE_P(Caps, ShaderFilesGLTest, ::testing::ValuesIn(test::kShaderCapCombos),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace vantor
