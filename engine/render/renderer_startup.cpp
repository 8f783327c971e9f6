#include "render/renderer_startup.h"

namespace vantor {

void InitializeRenderer() {
    static bool done = false;
    if (done) return;
    done = true;
    // The renderer's set-up goes here: driver checks, resting GL state, the
    // script host and the start scripts.
}

} // namespace vantor
