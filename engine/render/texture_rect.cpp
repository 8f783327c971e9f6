/*
 * Copies a rectangle of a larger system-memory image into level 0 of a texture. The caller's 2D
 * texture binding is restored afterwards.
 */
#include "render/texture_rect.h"

#include "assets/texture.h"
#include "platform/graphics.h"
#include "render/gpu_texture_gl.h"

#include <cstddef>

namespace vantor {

void UploadTextureRect(TTexture& texture, int x, int y, int w, int h, int rowlength,
                       TTexelLayout layout, const void* image) {
    if (w < 1 || h < 1 || !image || !HasGLContext() || !texture.Index()) return;
    struct TFormat {
        GLenum format, type;
        int bytes;
    };
    static const TFormat formats[] = {{GL_LUMINANCE, GL_UNSIGNED_BYTE, 1},
                                      {GL_LUMINANCE, GL_UNSIGNED_SHORT, 2},
                                      {GL_RGBA, GL_UNSIGNED_BYTE, 4}};
    // layout indexes this table, so its rows follow the order of TTexelLayout.
    const TFormat& f = formats[layout];
    // Points at texel (x, y) of the source: with rowlength 256, x 10, y 2 and RGBA8, the offset is
    // (2*256+10)*4 = 2088 bytes.
    const auto* first = static_cast<const unsigned char*>(image) +
                        (static_cast<size_t>(y) * rowlength + x) * f.bytes;
    GLint bound = 0;
    // The current binding is saved so the caller's texture state comes back unchanged.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture.Index()));
    {
        // The pixel store gets the source row width, and its block ends right after the upload.
        TPixelStore store(rowlength);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, f.format, f.type, first);
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
}

} // namespace vantor
