#pragma once
// The engine's one-time start-up: embedded files, stream protocols, the log
// stream, the clock, asset loaders and the flip hook. Every later subsystem
// adds its registration to InitializeEngine().

namespace vantor {

// Runs the start-up once; later calls return at once.
void InitializeEngine();

} // namespace vantor
