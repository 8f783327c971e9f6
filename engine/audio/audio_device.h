#pragma once
// The process's audio device. Opening is tried once; every later call gives
// the remembered answer.

namespace vantor {

// Opens the default OpenAL device and makes a context on it current.
bool AudioDeviceAvailable();
// Releases the context and the device; the device stays unavailable after.
void CloseAudioDevice();

} // namespace vantor
