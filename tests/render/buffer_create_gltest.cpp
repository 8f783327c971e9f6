/*
 * Checks how buffers are made and changed: which colour and depth textures each flag set creates,
 * how bad sizes and empty flags fail, what making a buffer current does to viewport and matrices,
 * how long the current buffer lives, swapping attachments, the guard against sampling a buffer's
 * own textures, and freeing. TexParameter and BufferParameter read raw GL state for these checks;
 * BufferParameter restores the current buffer's binding afterwards, so the tests can keep checking
 * that the bound framebuffer is still 0. Each case reports its detail through SCOPED_TRACE, and
 * LastBufferError explains any failure.
 */
#include "render/buffer_fixture.h"

#include "assets/texture_api.h"
#include "platform/graphics.h"
#include "runtime/error.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace vantor {
namespace {

using test::BoundFramebuffer;
using test::BufferTest;

// Binds the texture to its own target and reads one parameter, leaving that texture bound; -1
// stays if GL rejects the query, since GL writes nothing on error.
GLint TexParameter(TTexture* texture, GLenum name) {
    GLint value = -1;
    glBindTexture(texture->Target(), texture->Index());
    glGetTexParameteriv(texture->Target(), name, &value);
    return value;
}

// Reads an integer while the buffer's framebuffer is bound, then rebinds the current buffer so the
// caller sees no change.
GLint BufferParameter(TBuffer* buffer, GLenum name) {
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, buffer->framebuffer);
    GLint value = -1;
    glGetIntegerv(name, &value);
    CurrentBuffer()->Restore();
    return value;
}

// As the table shows, bit 1 gives depth, and colour slots fill from bit 2 upward, stopping at the
// first missing bit: 7 gives two colours, 2|8 only one and 4|1 none; 256 adds a depth texture with
// compare mode even without bit 1.
TEST_F(BufferTest, FlagsChooseTheAttachments) {
    const struct {
        int flags, colors;
        bool depth, compare;
    } cases[] = {
        {1, 0, true, false},     {2, 1, false, false},     {3, 1, true, false},
        {7, 2, true, false},     {2 | 8, 1, false, false}, {31, 4, true, false},
        {4 | 1, 0, true, false}, {256, 0, true, true},     {256 | 2, 1, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("flags " + std::to_string(c.flags));
        Ref<TBuffer> b = CreateBuffer(40, 24, c.flags);
        ASSERT_TRUE(b) << LastBufferError();
        EXPECT_EQ(BoundFramebuffer(), 0) << "creation leaves the current buffer bound";
        EXPECT_EQ(b->colorattachments, c.colors);
        for (int i = 0; i < MAX_COLOR_BUFFERS; ++i) {
            Ref<TTexture> t = GetColorBuffer(b, i);
            ASSERT_EQ(bool(t), i < c.colors);
            if (!t) continue;
            // Slot i is attached at GL_COLOR_ATTACHMENT0_EXT + i, with no gaps.
            EXPECT_EQ(b->colorattachmentsarray[i], GLint(GL_COLOR_ATTACHMENT0_EXT + i));
            EXPECT_EQ(t->Width(), 40);
            EXPECT_EQ(t->Height(), 24);
            EXPECT_EQ(TextureFormat(t), TEXTURE_RGBA);
            // Every colour texture samples with GL_NEAREST, except slot 0 when the compare flag
            // (256) is set, which uses GL_LINEAR.
            EXPECT_EQ(TexParameter(t, GL_TEXTURE_MIN_FILTER),
                      c.compare && i == 0 ? GL_LINEAR : GL_NEAREST);
            EXPECT_EQ(TexParameter(t, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
        }
        Ref<TTexture> depth = GetDepthBuffer(b);
        ASSERT_EQ(bool(depth), c.depth);
        if (depth) {
            EXPECT_EQ(TextureFormat(depth), TEXTURE_DEPTH32);
            EXPECT_EQ(depth->Width(), 40);
            EXPECT_EQ(TexParameter(depth, GL_TEXTURE_COMPARE_MODE_ARB),
                      c.compare ? GL_COMPARE_R_TO_TEXTURE_ARB : GL_NONE);
        }
        EXPECT_EQ(BufferWidth(b), 40);
        EXPECT_EQ(BufferHeight(b), 24);
        // A buffer with no colour texture must draw to GL_NONE.
        if (c.colors == 0) {
            EXPECT_EQ(BufferParameter(b, GL_DRAW_BUFFER0), GL_NONE);
        }
    }
}

TEST_F(BufferTest, BadSizesAndEmptyFlagsFailCleanly) {
    const struct {
        int w, h, flags;
    } cases[] = {{0, 64, 3}, {64, 0, 3}, {-5, 5, 3}, {1 << 20, 64, 3}, {64, 64, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        EXPECT_FALSE(CreateBuffer(c.w, c.h, c.flags));
        EXPECT_FALSE(LastBufferError().empty());
        EXPECT_EQ(BoundFramebuffer(), 0);
    }
    // The last case, flags 0, leaves this message, so the message comes from the framebuffer check
    // and not from the size checks.
    EXPECT_EQ(LastBufferError(), "FBO error: Missing Attachment.");
}

TEST_F(BufferTest, MakingCurrentSetsThePixelProjection) {
    Ref<TBuffer> b = CreateBuffer(64, 32, 3);
    ASSERT_TRUE(b);
    glMatrixMode(GL_MODELVIEW);
    // A stray modelview translation that SetBuffer must replace with the identity.
    glTranslatef(5, 6, 7); // must not survive SetBuffer
    for (TBuffer* buffer : {b.get(), BackBuffer()}) {
        SetBuffer(buffer);
        EXPECT_EQ(GetBuffer(), buffer);
        EXPECT_EQ(BoundFramebuffer(), buffer->framebuffer);
        const int w = BufferWidth(buffer), h = BufferHeight(buffer);
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], w);
        EXPECT_EQ(viewport[3], h);
        float projection[16], modelview[16];
        glGetFloatv(GL_PROJECTION_MATRIX, projection);
        glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
        // A pixel projection: x from 0 to w, y from h at the bottom to 0 at the top, so y grows
        // downward.
        const glm::mat4 ortho = glm::ortho(0.f, float(w), float(h), 0.f, -1.f, 1.f);
        for (int i = 0; i < 16; ++i) {
            EXPECT_NEAR(projection[i], glm::value_ptr(ortho)[i], 1e-6);
            // Indices 0, 5, 10 and 15 are the diagonal of a 4x4 matrix, so this checks for the
            // identity.
            EXPECT_EQ(modelview[i], i % 5 == 0 ? 1.f : 0.f);
        }
    }
    EXPECT_EQ(BufferWidth(BackBuffer()), GraphicsWidth());
    EXPECT_EQ(BufferHeight(BackBuffer()), GraphicsHeight());
    // A null buffer is refused with an exception and not ignored.
    EXPECT_THROW(SetBuffer(nullptr), TRuntimeError);
}

TEST_F(BufferTest, CurrentBufferOutlivesTheCallersReference) {
    TBuffer* raw;
    {
        Ref<TBuffer> b = CreateBuffer(16, 16, 2);
        ASSERT_TRUE(b);
        // Only a raw pointer survives the scope; the checks below show that being current keeps
        // the buffer and its framebuffer alive.
        raw = b;
        SetBuffer(b);
    }
    EXPECT_EQ(CurrentBuffer(), raw);
    EXPECT_NE(raw->framebuffer, 0);
}

TEST_F(BufferTest, AttachmentSwaps) {
    Ref<TBuffer> b = CreateBuffer(64, 64, 3);
    ASSERT_TRUE(b);
    Ref<TTexture> original = GetColorBuffer(b, 0);
    Ref<TTexture> small = CreateTexture(32, 16, TEXTURE_RGBA);
    // Swapping in a 32x16 texture changes the buffer's reported size to 32x16 and gives the new
    // texture GL_NEAREST filtering.
    EXPECT_TRUE(SetColorBuffer(b, small, 0));
    EXPECT_EQ(GetColorBuffer(b, 0), small);
    EXPECT_EQ(BufferWidth(b), 32);
    EXPECT_EQ(BufferHeight(b), 16);
    EXPECT_EQ(TexParameter(small, GL_TEXTURE_MIN_FILTER), GL_NEAREST);

    // A depth texture cannot be a colour attachment: the old one stays.
    Ref<TTexture> depth = CreateTexture(32, 16, TEXTURE_DEPTH);
    // A depth-format texture is refused for slot 0, which keeps the 32x16 colour texture and sets
    // an error.
    EXPECT_FALSE(SetColorBuffer(b, depth, 0));
    EXPECT_EQ(GetColorBuffer(b, 0), small);
    EXPECT_FALSE(LastBufferError().empty());
    // Nor a colour texture the depth attachment.
    Ref<TTexture> olddepth = GetDepthBuffer(b);
    EXPECT_FALSE(SetDepthBuffer(b, original));
    EXPECT_EQ(GetDepthBuffer(b), olddepth);
    EXPECT_TRUE(SetDepthBuffer(b, depth));
    EXPECT_EQ(GetDepthBuffer(b), depth);

    // Slots fill and empty without counting a slot twice.
    EXPECT_TRUE(SetColorBuffer(b, original, 1));
    EXPECT_EQ(b->colorattachments, 2);
    EXPECT_TRUE(SetColorBuffer(b, nullptr, 1));
    EXPECT_FALSE(GetColorBuffer(b, 1));
    EXPECT_TRUE(SetColorBuffer(b, original, 1));
    EXPECT_EQ(b->colorattachments, 2);

    // All six faces receive pixels before face 3 of the cubemap is attached to slot 2, and that
    // face is recorded in colorfaces[2].
    Ref<TTexture> cube = CreateCubemap(16, 16);
    for (int face = 0; face < 6; ++face) {
        Ref<TPixmap> p = MakeRef<TPixmap>(16, 16, PF_RGBA8888);
        cube->SetPixels(*p, face);
    }
    EXPECT_TRUE(SetColorBuffer(b, cube, 2, 3));
    EXPECT_EQ(b->colorfaces[2], 3);

    // An index equal to MAX_COLOR_BUFFERS, a negative index and the back buffer are all refused,
    // and slot 7 reads back empty.
    EXPECT_FALSE(SetColorBuffer(b, small, MAX_COLOR_BUFFERS));
    EXPECT_FALSE(SetColorBuffer(b, small, -1));
    EXPECT_FALSE(SetColorBuffer(BackBuffer(), small, 0));
    EXPECT_FALSE(GetColorBuffer(b, 7));
    EXPECT_EQ(BoundFramebuffer(), 0);
}

TEST_F(BufferTest, SamplingATextureBeingDrawnIsAnError) {
    // Flags 7 give colour slots 0 and 1 plus depth, so a texture of each kind can be bound to a
    // unit.
    Ref<TBuffer> b = CreateBuffer(16, 16, 7);
    ASSERT_TRUE(b);
    EXPECT_NO_THROW(b->CheckTextures());
    BindTexture(GetColorBuffer(b, 1), 3);
    try {
        b->CheckTextures();
        ADD_FAILURE() << "no error";
    } catch (const TRuntimeError& e) {
        // The message names both the colour slot (1) and the texture unit (3).
        EXPECT_STREQ(e.what(), "Error: Color buffer 1 is currently bound to texture unit 3.");
    }
    // Each unit is unbound again so that later tests do not trip the same check.
    BindTexture(nullptr, 3);
    BindTexture(GetDepthBuffer(b), 5);
    EXPECT_THROW(b->CheckTextures(), TRuntimeError);
    BindTexture(nullptr, 5);
}

TEST_F(BufferTest, FreeDeletesTheFramebufferButKeepsTheTextures) {
    Ref<TBuffer> b = CreateBuffer(16, 16, 3);
    ASSERT_TRUE(b);
    const GLuint name = b->framebuffer;
    Ref<TTexture> color = GetColorBuffer(b, 0);
    b->Free();
    // Free deletes only the framebuffer; the colour texture is still a live GL texture until
    // FreeTextures drops the buffer's textures.
    EXPECT_FALSE(glIsFramebufferEXT(name));
    EXPECT_TRUE(glIsTexture(color->Index()));
    b->FreeTextures();
    EXPECT_FALSE(GetColorBuffer(b, 0));
    EXPECT_FALSE(GetDepthBuffer(b));
}

} // namespace
} // namespace vantor
