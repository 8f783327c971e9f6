#pragma once
// Decodes a sound file by what it holds, not by its name: RIFF/WAVE PCM or
// Ogg Vorbis.

#include "audio/sound_samples.h"
#include "platform/stream.h"

#include <string>

namespace vantor {

// From the stream's position on; false with the reason when neither reader
// takes it.
bool DecodeSound(TStream& stream, TSoundSamples* out, std::string* why);

} // namespace vantor
