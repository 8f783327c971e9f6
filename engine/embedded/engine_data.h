#pragma once
// The engine's own shaders and start scripts, carried in the library: a game
// needs no copy of them beside it. The data is generated at build time from
// data/ by cmake/VantorEmbed.cmake.

namespace vantor {

// Registers them as embedded files ("incbin::shaders/...",
// "incbin::scripts/start/...") and every shader as a built-in abstract name,
// so that a data folder holding a file of the same name replaces it; also the
// terrain's patch meshes (embedded/terrain_patches.h).
void RegisterEngineData();

} // namespace vantor
