#pragma once
// The RIFF/WAVE reader: PCM at 8 or 16 bits, one or two channels, plain or
// WAVE_FORMAT_EXTENSIBLE. Every chunk size is checked against the file; a
// data chunk that runs past the end is clipped to the whole frames present.

#include "audio/sound_samples.h"
#include "platform/stream.h"

#include <string>

namespace vantor {

// True when the bytes start like a RIFF/WAVE file.
bool LooksLikeWave(const uint8_t* bytes, size_t size);

// The samples of the file in `bytes`, which the reader may take over as
// storage; false with the reason when it cannot be played.
bool ParseWave(TByteBuffer&& bytes, TSoundSamples* out, std::string* why);

// The same for the rest of a stream.
bool ReadWave(TStream& stream, TSoundSamples* out, std::string* why);

} // namespace vantor
