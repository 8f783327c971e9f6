#pragma once
// The engine's start-up, above every subsystem: it registers the loaders
// and protocols and fills the hooks through which lower layers reach higher
// ones (a world starting the renderer, CreateWorld opening the sound device,
// the script host joining the world update). A new subsystem adds its
// registration here.

#include <string>

namespace vantor {

// Runs the start-up once; later calls return at once.
void InitializeEngine();

// Creates the script host, then sets the renderer up once per process and
// runs the start scripts after that first set-up. A call without a GL
// context sets nothing up, so a later world can. Returns 0; a driver without
// GLSL 1.20 or 16 texture units raises the engine's run-time error. Every
// world's constructor calls it once InitializeEngine has run.
int InitializeRenderer();

// Executable's folder + "/Scripts/start".
std::string StartScriptFolder();

} // namespace vantor
