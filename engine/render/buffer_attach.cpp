#include "assets/texture_api.h"
#include "platform/graphics.h"
#include "render/buffer_internal.h"

namespace vantor {

namespace {

bool CanAttach(TBuffer* buffer) {
    return buffer && !buffer->IsBackBuffer() && HasGLContext();
}

// Every slot up to the last filled one is listed for drawing, so that a
// slot emptied and filled again is not counted twice.
void ListAttachments(TBuffer& buffer) {
    buffer.colorattachments = 0;
    for (int i = 0; i < MAX_COLOR_BUFFERS; ++i) {
        buffer.colorattachmentsarray[i] = 0;
        if (buffer.colorbuffer[i]) buffer.colorattachments = i + 1;
    }
    for (int i = 0; i < buffer.colorattachments; ++i)
        buffer.colorattachmentsarray[i] = GL_COLOR_ATTACHMENT0_EXT + i;
}

// Nearest filtering, and not left bound where it would be sampled while
// drawn into.
void PrepareForDrawing(TTexture* texture) {
    if (!texture) return;
    texture->SetFilter(3);
    BindTexture(nullptr, 0);
}

bool AttachColor(TBuffer& buffer, TTexture* texture, int index, int face) {
    AttachTexture(GL_COLOR_ATTACHMENT0_EXT + index, texture, face);
    buffer.colorbuffer[index] = texture;
    buffer.colorfaces[index] = face;
    PrepareForDrawing(texture);
    ListAttachments(buffer);
    buffer.SetColorAttachments();
    return buffer.CheckStatus(false);
}

bool AttachDepth(TBuffer& buffer, TTexture* texture) {
    PrepareForDrawing(texture);
    AttachTexture(GL_DEPTH_ATTACHMENT_EXT, texture, 0);
    buffer.depthbuffer = texture;
    return buffer.CheckStatus(false);
}

} // namespace

bool SetColorBuffer(TBuffer* buffer, TTexture* texture, int index, int cubeface) {
    if (!CanAttach(buffer) || index < 0 || index >= MAX_COLOR_BUFFERS ||
        index >= MaxColorBuffers() || cubeface < 0 || cubeface > 5)
        return false;
    Ref<TTexture> old = buffer->colorbuffer[index];
    const int oldface = buffer->colorfaces[index];
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, buffer->framebuffer);
    const bool ok = AttachColor(*buffer, texture, index, cubeface);
    if (!ok) {
        // One try: if the old texture does not fit either, the slot keeps it.
        AttachColor(*buffer, old, index, oldface);
    } else if (texture) {
        buffer->drawwidth = texture->Width();
        buffer->drawheight = texture->Height();
    }
    RestoreCurrentBuffer();
    return ok;
}

bool SetDepthBuffer(TBuffer* buffer, TTexture* texture) {
    if (!CanAttach(buffer)) return false;
    Ref<TTexture> old = buffer->depthbuffer;
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, buffer->framebuffer);
    const bool ok = AttachDepth(*buffer, texture);
    if (!ok) AttachDepth(*buffer, old);
    RestoreCurrentBuffer();
    return ok;
}

} // namespace vantor
