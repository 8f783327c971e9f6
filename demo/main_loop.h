#pragma once
// The demo's main loop.

#include "loop_state.h"

namespace tamblor {

// One pass: character, keys, camera, world, render, clock.
void RunFrame(TKeyQuery& keys);
// Runs frames until Escape is hit; returns 0.
int MainLoop();

} // namespace tamblor
