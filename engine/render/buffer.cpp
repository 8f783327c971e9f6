/*
 * Core TBuffer behaviour around one shared state that records the current buffer. Restore rebinds
 * the current buffer's framebuffer, sets its draw and read lists, and publishes its size to the
 * shader environment. MakeCurrent records a buffer as current, calls Restore, then sets a pixel
 * projection over it. Sizes come from the first attached texture and fall back to the window's
 * size.
 */
#include "render/buffer.h"

#include "platform/graphics.h"
#include "render/buffer_internal.h"
#include "render/shader_environment.h"
#include "runtime/log.h"

namespace vantor {

TBufferState& BufferState() {
    // Allocated once and never deleted, so the state stays valid while static objects are being
    // destroyed.
    static TBufferState& state = *new TBufferState;
    return state;
}

void RestoreCurrentBuffer() {
    if (TBuffer* current = BufferState().current) current->Restore();
}

void SetPixelProjection(int width, int height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Top-left origin: y is 0 at the top row and height at the bottom.
    glOrtho(0, width, height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
}

void AttachTexture(GLenum attachment, TTexture* texture, int face) {
    // A null texture, or one without a reference, detaches the attachment point.
    if (!texture || !texture->reference) {
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, attachment, GL_TEXTURE_2D, 0, 0);
        return;
    }
    // A cube map is attached by one face, counted from the positive X face; every other target is
    // attached as it is.
    const GLenum target = texture->Target();
    if (target == GL_TEXTURE_1D)
        glFramebufferTexture1DEXT(GL_FRAMEBUFFER_EXT, attachment, target, texture->Index(), 0);
    else
        glFramebufferTexture2DEXT(
            GL_FRAMEBUFFER_EXT, attachment,
            target == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : target,
            texture->Index(), 0);
}

TBuffer::TBuffer() {
    // The first buffer constructed while none is current becomes current.
    if (!BufferState().current) BufferState().current = this;
}

TBuffer::~TBuffer() {
    Free();
}

void TBuffer::FreeTextures() {
    for (auto& texture : colorbuffer) {
        if (texture) texture->Free();
        texture = nullptr;
    }
    if (depthbuffer) depthbuffer->Free();
    depthbuffer = nullptr;
}

void TBuffer::Free() {
    // Without a GL context the name is only dropped, not deleted.
    if (framebuffer && HasGLContext()) {
        GLuint name = framebuffer;
        glDeleteFramebuffersEXT(1, &name);
    }
    framebuffer = 0;
}

// The texture the size and offsets are taken from: colour first, then depth.
static TTexture* SizingTexture(TBuffer& buffer) {
    for (auto& texture : buffer.colorbuffer)
        if (texture) return texture;
    return buffer.depthbuffer;
}

int TBuffer::Width() {
    // With no texture attached, the window's size is used.
    return SizingTexture(*this) ? drawwidth : GraphicsWidth();
}

int TBuffer::Height() {
    return SizingTexture(*this) ? drawheight : GraphicsHeight();
}

int TBuffer::OffsetX() {
    return 0;
}

int TBuffer::OffsetY() {
    TTexture* texture = IsBackBuffer() ? nullptr : SizingTexture(*this);
    // Example: drawheight 600 with a 512-row sizing texture gives an offset of 88. The back buffer
    // always gives 0.
    return texture ? drawheight - texture->Height() : 0;
}

Ref<TTexture> TBuffer::GetDepthBuffer() {
    return depthbuffer;
}

Ref<TTexture> TBuffer::GetColorBuffer(int index) {
    return index >= 0 && index < MAX_COLOR_BUFFERS ? colorbuffer[index] : nullptr;
}

void TBuffer::SetColorAttachments() {
    static const GLenum list[MAX_COLOR_BUFFERS] = {
        GL_COLOR_ATTACHMENT0_EXT, GL_COLOR_ATTACHMENT1_EXT, GL_COLOR_ATTACHMENT2_EXT,
        GL_COLOR_ATTACHMENT3_EXT};
    if (colorattachments > 0) {
        glDrawBuffers(colorattachments, list);
        glReadBuffer(GL_COLOR_ATTACHMENT0_EXT);
    } else {
        // A depth-only buffer would otherwise be incomplete on older drivers.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }
}

void TBuffer::Restore() {
    TBuffer* current = BufferState().current;
    if (!current) AppLog("No buffer.", LOG_ERROR);
    if (!HasGLContext()) return;
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, current->framebuffer);
    auto& env = ShaderEnvironment();
    if (current->IsBackBuffer()) {
        glReadBuffer(GL_BACK);
        SetPixelProjection(current->Width(), current->Height());
        // Zero width and height in the shader environment stand for the back buffer.
        env.bufferwidth = env.bufferheight = 0;
    } else {
        current->SetColorAttachments();
        env.bufferwidth = current->Width();
        env.bufferheight = current->Height();
    }
}

void TBuffer::MakeCurrent() {
    BufferState().current = this;
    Restore();
    if (!HasGLContext()) return;
    // This sets a pixel projection for framebuffer objects too, not only for the back buffer, and
    // resets the model-view.
    SetPixelProjection(Width(), Height());
    glLoadIdentity();
}

} // namespace vantor
