#pragma once
// What the fuzz targets share: the engine started without a window, inputs
// served as in-memory files, inputs written to a temporary file for readers
// that need a real path, and the checks a target makes after each input.

#include "runtime/error.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace vantor::fuzz {

// Once per process: no message boxes, the silent sound device, the engine's
// start-up, a current world and the side files below. The log stays quiet
// unless VANTOR_FUZZ_LOG=1.
void StartEngine();

// "incbin::fuzz/<name>": read-only bytes in memory, found without regard to
// case and with "\" read as "/". The bytes are borrowed: they must stay until
// the name is served again or removed.
std::string MemoryFile(const std::string& name);
void ServeMemoryFile(const std::string& name, const uint8_t* data, size_t size);
void RemoveMemoryFile(const std::string& name);

// Side files that models and materials may name, served by StartEngine:
//   good.dds  a 4x4 texture;  bad.dds  a level past its data (run-time error)
//   good.mat  texture0 = good.dds;  bad.mat  texture0 = bad.dds
//   good.vert, good.frag  shaders, the fragment one with an include of good.glsl

// The input as the file <name> in a folder of this process's own under the
// system's temporary folder; the same path for every input.
std::string WriteTempFile(const std::string& name, const uint8_t* data, size_t size);

// Runs f. The engine's run-time error is how some readers report damaged
// data (documented), so it is an allowed end of an input: false then.
template <class F> bool Guarded(F&& f) {
    try {
        f();
        return true;
    } catch (const TRuntimeError&) {
        return false;
    }
}

// Aborts with the message (a finding) when the condition does not hold.
void Require(bool condition, const char* what);
// Entities in the current world: a reader must leave none behind once its
// result is freed.
int WorldEntities();

} // namespace vantor::fuzz
