#pragma once
// The process's audio device. Opening is tried once; every later call gives
// the remembered answer.

namespace vantor {

// Opens the default OpenAL device and makes a context on it current. Without
// one (no sound card) it logs one warning and every sound operation is to be
// skipped.
bool AudioDeviceAvailable();
// Releases the context and the device; the device stays unavailable after.
void CloseAudioDevice();

} // namespace vantor
