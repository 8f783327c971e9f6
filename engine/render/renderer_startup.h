#pragma once
// The renderer's one-time set-up, run by the first world's constructor.

namespace vantor {

// Runs once per process; later calls return at once.
void InitializeRenderer();

} // namespace vantor
