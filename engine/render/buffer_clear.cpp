#include "platform/graphics.h"
#include "render/buffer_internal.h"
#include "render/draw2d.h"

namespace vantor {

void TBuffer::Clear(int mask) {
    if (!(mask & (CLEAR_DEPTH | CLEAR_COLOR)) || !HasGLContext()) return;
    const TVec4 color = GetColor();
    glClearColor(color.x, color.y, color.z, color.w);
    const GLbitfield bits = (mask & CLEAR_COLOR ? GL_COLOR_BUFFER_BIT : 0) |
                            (mask & CLEAR_DEPTH ? GL_DEPTH_BUFFER_BIT : 0);
    // Depth writes are off at rest; a depth clear needs them.
    if (mask & CLEAR_DEPTH) glDepthMask(GL_TRUE);
    glClear(bits);
    if (mask & CLEAR_DEPTH) glDepthMask(GL_FALSE);
}

} // namespace vantor
