#pragma once
// The program's entry.

namespace tamblor {

// Start-up in its fixed order: window, data, worlds, character, level, light.
int BuildDemo();
// BuildDemo, then the main loop; returns 0 on Escape.
int DemoEntry();
// Makes the executable's folder the working directory and runs DemoEntry,
// ending the process with -1 on an engine error.
int RunDemo();

} // namespace tamblor
