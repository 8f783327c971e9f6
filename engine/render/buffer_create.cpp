/*
 * Builds an off-screen framebuffer object. It makes a run of RGBA colour textures and an optional
 * depth texture at the requested size, attaches them and checks that the framebuffer is complete.
 * Every failure goes through Fail, which stores the reason in the shared buffer state's lasterror
 * and logs it. A scoped guard binds the previously current buffer again on each way out.
 */
#include "assets/texture_api.h"
#include "platform/graphics.h"
#include "render/buffer_internal.h"
#include "runtime/log.h"

namespace vantor {

namespace {

// Returns null when the texture cannot be made; otherwise it sets the given filter and calls
// Clamp(1, 1, 1) before returning the texture.
Ref<TTexture> MakeAttachment(int width, int height, int format, int filter) {
    Ref<TTexture> texture = CreateTexture(width, height, format);
    if (!texture) return nullptr;
    texture->SetFilter(filter);
    texture->Clamp(1, 1, 1);
    return texture;
}

bool Fail(const std::string& reason) {
    BufferState().lasterror = reason;
    AppLog("Failed to create buffer: " + reason, LOG_WARNING);
    return false;
}

// Both sides must lie in 1..MaxTextureSize(); for example 0 x 64 fails and records "Invalid size 0
// x 64.".
bool ValidSize(int width, int height) {
    if (width >= 1 && height >= 1 && width <= MaxTextureSize() && height <= MaxTextureSize())
        return true;
    return Fail("Invalid size " + std::to_string(width) + " x " + std::to_string(height) + ".");
}

} // namespace

Ref<TBuffer> TBuffer::Create(int width, int height, int flags) {
    BackBuffer(); // the back buffer is the first buffer, and current by default
    if (!HasGLContext()) {
        Fail("No graphics context.");
        return nullptr;
    }
    if (!ValidSize(width, height)) return nullptr;
    // A shadow buffer always gets a depth attachment, because its flag turns on BUFFER_DEPTH.
    if (flags & BUFFER_SHADOW) flags |= BUFFER_DEPTH;
    const bool shadow = flags & BUFFER_SHADOW;

    auto buffer = MakeRef<TBuffer>();
    buffer->drawwidth = width;
    buffer->drawheight = height;
    GLuint name = 0;
    glGenFramebuffersEXT(1, &name);
    buffer->framebuffer = static_cast<int>(name);
    TRestoreCurrentBuffer restore; // on every way out
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, name);

    // Colour bits are read upward from BUFFER_COLOR0 and the loop stops at the first clear bit, so
    // COLOR0|COLOR2 attaches colour 0 only.
    for (int i = 0; i < MAX_COLOR_BUFFERS && (flags & (BUFFER_COLOR0 << i)); ++i) {
        // Asking for more colour attachments than the device offers fails the whole creation
        // rather than attaching fewer.
        if (i > MaxColorBuffers() - 1) {
            Fail("Too many color buffers.");
            return nullptr;
        }
        Ref<TTexture> texture = MakeAttachment(width, height, TEXTURE_RGBA, 3);
        if (!texture) {
            Fail("Cannot create color buffer texture.");
            return nullptr;
        }
        AttachTexture(GL_COLOR_ATTACHMENT0_EXT + i, texture, 0);
        buffer->colorbuffer[i] = texture;
        buffer->colorattachmentsarray[i] = GL_COLOR_ATTACHMENT0_EXT + i;
        ++buffer->colorattachments;
    }

    if (flags & BUFFER_DEPTH) {
        Ref<TTexture> texture = MakeAttachment(width, height, TEXTURE_DEPTH32, shadow ? 2 : 3);
        if (!texture) {
            Fail("Cannot create depth buffer texture.");
            return nullptr;
        }
        // With a shadow depth texture, colour 0 is switched to filter 2, the same filter the depth
        // texture uses.
        if (shadow && buffer->colorbuffer[0]) buffer->colorbuffer[0]->SetFilter(2);
        AttachTexture(GL_DEPTH_ATTACHMENT_EXT, texture, 0);
        buffer->depthbuffer = texture;
    }
    buffer->SetColorAttachments();

    // The status is checked without raising; on failure CheckStatus has already stored the message
    // in lasterror, which is logged below.
    const bool ok = buffer->CheckStatus(false);
    // The compare mode is set on the bound texture, which is why the depth texture is bound to
    // unit 0 first.
    if (shadow) {
        buffer->depthbuffer->Bind(0);
        glTexParameteri(buffer->depthbuffer->Target(), GL_TEXTURE_COMPARE_MODE_ARB,
                        GL_COMPARE_R_TO_TEXTURE_ARB);
    }
    // Left bound, an attachment would be sampled while drawn into.
    BindTexture(nullptr, 0);
    if (!ok) AppLog("Failed to create buffer: " + BufferState().lasterror, LOG_WARNING);
    return ok ? buffer : nullptr;
}

} // namespace vantor
