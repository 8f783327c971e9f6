/*
 * Opens a 256 × 256 display unless one is already open, and reports whether a context is
 * available.
 */
#include "support/gl_context.h"

#include "platform/graphics.h"
#include "startup/engine_startup.h"

namespace vantor::test {

bool RequireGLContext() {
    InitializeEngine();
    if (GraphicsWidth() > 0) return true;
    return Graphics(256, 256, 0, 60, 0) == 1;
}

} // namespace vantor::test
