#pragma once
// Starts the engine once per benchmark program, quiet and without a sound
// device, for benchmarks that need worlds but no window.

#include "vantor.h"

#include <cstdlib>

namespace vantor::bench {

inline void StartEngine() {
    static bool started = false;
    if (started) return;
    started = true;
    setenv("ALSOFT_DRIVERS", "null", 0);
    LogEnabled = 0;
    InitializeEngine();
}

} // namespace vantor::bench
