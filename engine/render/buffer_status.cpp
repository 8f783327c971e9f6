/*
 * Reports framebuffer problems. CheckStatus turns an incomplete status of the bound framebuffer
 * into a message kept in the shared lasterror, and raises it if asked. CheckTextures logs an error
 * when one of the buffer's attachments is bound on a texture unit. LastBufferError returns the
 * stored message.
 */
#include "assets/texture_caps.h"
#include "platform/graphics.h"
#include "render/buffer_internal.h"
#include "runtime/error.h"
#include "runtime/log.h"

namespace vantor {

namespace {

std::string StatusMessage(GLenum status) {
    switch (status) {
    case GL_FRAMEBUFFER_UNSUPPORTED_EXT:
        return "FBO error: Configuration unsupported";
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT:
        return "FBO error: Missing Attachment.";
    case GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT:
        return "FBO error: Incomplete format.";
    case GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER_EXT:
        return "FBO error: Incomplete draw buffer.";
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT:
        return "FBO error: Incomplete FBO attachment.";
    default:
        // Codes not listed above are shown by their number.
        return "FBO error: " + std::to_string(status) + "!";
    }
}

// Picks the binding query for the texture's target; targets other than 1D and cube map are checked
// against the 2D binding.
bool IsBoundOnActiveUnit(TTexture* texture) {
    if (!texture) return false;
    GLenum binding;
    switch (texture->Target()) {
    case GL_TEXTURE_1D:
        binding = GL_TEXTURE_BINDING_1D;
        break;
    case GL_TEXTURE_CUBE_MAP:
        binding = GL_TEXTURE_BINDING_CUBE_MAP;
        break;
    default:
        binding = GL_TEXTURE_BINDING_2D;
        break;
    }
    GLint bound = 0;
    glGetIntegerv(binding, &bound);
    return bound == texture->Index();
}

} // namespace

bool TBuffer::CheckStatus(bool raise) {
    if (!HasGLContext()) return false;
    // Checks whichever framebuffer is currently bound, which need not be this buffer.
    const GLenum status = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
    if (status == GL_FRAMEBUFFER_COMPLETE_EXT) return true;
    BufferState().lasterror = StatusMessage(status);
    if (raise) RuntimeError(BufferState().lasterror);
    return false;
}

void TBuffer::CheckTextures() {
    if (!HasGLContext()) return;
    std::string error;
    // The loops stop at the first attachment found bound, so at most one error is logged.
    for (int unit = 0; unit < MaxTextureUnits() && error.empty(); ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        for (int i = 0; i < MAX_COLOR_BUFFERS && error.empty(); ++i)
            if (IsBoundOnActiveUnit(colorbuffer[i]))
                error = "Color buffer " + std::to_string(i) +
                        " is currently bound to texture unit " + std::to_string(unit) + ".";
        if (error.empty() && IsBoundOnActiveUnit(depthbuffer))
            error = "Depth buffer is currently bound to texture unit " + std::to_string(unit) + ".";
    }
    // Unit 0 is made active again, since the loop leaves another unit active.
    glActiveTexture(GL_TEXTURE0);
    if (!error.empty()) AppLog(error, LOG_ERROR);
}

std::string LastBufferError() {
    return BufferState().lasterror;
}

} // namespace vantor
