/*
 * Copies depth and colour attachments between two buffers. CopyBuffer uses nearest filtering when
 * the sizes match and linear otherwise. It copies depth, then colour 0, then colours 1 to 3 (only
 * between two framebuffer objects), and finally makes the entry buffer current again. Each copy
 * either blits between framebuffers or draws the source texture as a full-buffer quad: copies into
 * the back buffer, and depth copies on ATI, are drawn. A copy is skipped when either side has no
 * attachment or both use the same GL texture.
 */
#include "assets/texture_api.h"
#include "assets/texture_caps.h"
#include "platform/graphics.h"
#include "render/buffer_internal.h"
#include "runtime/log.h"

namespace vantor {

namespace {

// Draws a texture over the whole current buffer, its first row at the
// bottom as GL stores it, unlit, unblended and white.
void DrawWholeTexture(TTexture& texture, int width, int height, int filter) {
    // SetFilter changes the texture itself, so the old filter is saved here and put back after
    // drawing.
    const int oldfilter = texture.reference->filter;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(texture.Target());
    texture.SetFilter(filter);
    texture.Bind(0);
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    // With the top-left pixel projection, y = height is the bottom edge, so texture row 0 lands at
    // the bottom.
    glTexCoord2f(0, 0);
    glVertex2i(0, height);
    glTexCoord2f(1, 0);
    glVertex2i(width, height);
    glTexCoord2f(1, 1);
    glVertex2i(width, 0);
    glTexCoord2f(0, 1);
    glVertex2i(0, 0);
    glEnd();
    glPopAttrib();
    texture.SetFilter(oldfilter);
}

// Depth cannot be blitted into the window's buffer (nor reliably on ATI):
// a shader writes the sampled depth as the fragment depth instead.
void DrawDepth(TBuffer& src, TBuffer& dst) {
    dst.MakeCurrent();
    Ref<TShader>& shader = BufferState().depthblit;
    if (!shader)
        shader = LoadShader("abstract::postfilter.vert", "abstract::DepthBlit.frag", "", 120);
    if (!shader) AppLog("Failed to load shader.", LOG_ERROR);
    Ref<TShader> previous = GetShader();
    TTexture& depth = *src.depthbuffer;
    depth.Bind(0);
    // The compare mode is saved and turned off so the shader samples raw depth values; it is
    // restored after the draw.
    GLint comparemode = GL_NONE, depthfunc = GL_LESS;
    glGetTexParameteriv(depth.Target(), GL_TEXTURE_COMPARE_MODE_ARB, &comparemode);
    glTexParameteri(depth.Target(), GL_TEXTURE_COMPARE_MODE_ARB, GL_NONE);
    glGetIntegerv(GL_DEPTH_FUNC, &depthfunc);

    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    SetShader(shader);
    glEnable(GL_DEPTH_TEST);
    // With GL_ALWAYS and colour writes off, every fragment of the quad writes its depth and
    // nothing else.
    glDepthFunc(GL_ALWAYS);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    DrawWholeTexture(depth, dst.Width(), dst.Height(), 3);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthFunc(depthfunc);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    SetShader(previous);

    depth.Bind(0);
    glTexParameteri(depth.Target(), GL_TEXTURE_COMPARE_MODE_ARB, comparemode);
    BindTexture(nullptr, 0);
}

GLenum AttachmentOf(TBuffer& buffer, int index) {
    return buffer.IsBackBuffer() ? GL_BACK : GL_COLOR_ATTACHMENT0_EXT + index;
}

// index < 0: depth; otherwise colour attachment `index` to the same one.
void Blit(TBuffer& src, TBuffer& dst, int index, GLenum filter) {
    // The read and draw framebuffers are bound separately, so the blit reads from src and writes
    // to dst.
    glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, src.framebuffer);
    glBindFramebufferEXT(GL_DRAW_FRAMEBUFFER_EXT, dst.framebuffer);
    if (index >= 0) {
        glReadBuffer(AttachmentOf(src, index));
        glDrawBuffer(AttachmentOf(dst, index));
    }
    glPushAttrib(GL_SCISSOR_BIT);
    glDisable(GL_SCISSOR_TEST);
    // When the sizes differ the blit scales the picture. Depth always uses nearest filtering.
    glBlitFramebufferEXT(0, 0, src.Width(), src.Height(), 0, 0, dst.Width(), dst.Height(),
                         index < 0 ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT,
                         index < 0 ? GL_NEAREST : filter);
    glPopAttrib();
    // Put each buffer's own read and draw lists back.
    for (TBuffer* buffer : {&src, &dst}) {
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, buffer->framebuffer);
        if (!buffer->IsBackBuffer()) buffer->SetColorAttachments();
    }
}

// Both present and not the same GL texture.
bool Differ(TTexture* a, TTexture* b) {
    return a && b && a->Index() != b->Index();
}

void CopyDepth(TBuffer& src, TBuffer& dst) {
    // A depth copy needs a source depth texture and a destination that has depth or is the back
    // buffer.
    if (!src.depthbuffer || !(dst.depthbuffer || dst.IsBackBuffer())) return;
    if (dst.depthbuffer && !Differ(src.depthbuffer, dst.depthbuffer)) return;
    if (dst.IsBackBuffer() || TextureVendor() == VENDOR_ATI)
        DrawDepth(src, dst);
    else
        Blit(src, dst, -1, GL_NEAREST);
}

void CopyColor0(TBuffer& src, TBuffer& dst, GLenum filter) {
    // Colour goes into the back buffer as a fixed-function quad, with the previous shader restored
    // afterwards.
    if (dst.IsBackBuffer() && src.colorbuffer[0]) {
        dst.MakeCurrent();
        Ref<TShader> previous = GetShader();
        SetShader(nullptr);
        DrawWholeTexture(*src.colorbuffer[0], dst.Width(), dst.Height(),
                         filter == GL_NEAREST ? 3 : 2);
        SetShader(previous);
    } else if (src.IsBackBuffer() ? bool(dst.colorbuffer[0])
                                  : Differ(src.colorbuffer[0], dst.colorbuffer[0])) {
        Blit(src, dst, 0, filter);
    }
}

} // namespace

void CopyBuffer(TBuffer* src, TBuffer* dst, int mask) {
    if (!src || !dst || src == dst || !HasGLContext()) return;
    // Holds the buffer that was current on entry, so it can be made current again at the end.
    Ref<TBuffer> entry = CurrentBuffer();
    const bool samesize = src->Width() == dst->Width() && src->Height() == dst->Height();
    const GLenum filter = samesize ? GL_NEAREST : GL_LINEAR;
    if (mask & BUFFER_DEPTH) CopyDepth(*src, *dst);
    if (mask & BUFFER_COLOR0) CopyColor0(*src, *dst, filter);
    // The shift picks each slot's flag: for i = 2, BUFFER_COLOR0 << 2 = 8 = BUFFER_COLOR2.
    for (int i = 1; i < MAX_COLOR_BUFFERS; ++i)
        if ((mask & (BUFFER_COLOR0 << i)) && !src->IsBackBuffer() && !dst->IsBackBuffer() &&
            Differ(src->colorbuffer[i], dst->colorbuffer[i]))
            Blit(*src, *dst, i, filter);
    entry->MakeCurrent();
}

} // namespace vantor
