#pragma once
// Ogg Vorbis through vorbisfile, read straight from an engine stream (a file,
// a package entry, memory), decoded to 16-bit little-endian PCM.

#include "audio/sound_samples.h"
#include "platform/stream.h"

#include <string>

namespace vantor {

// True when the bytes start like an Ogg stream.
bool LooksLikeOgg(const uint8_t* bytes, size_t size);

// The whole sound from the stream's position on; false with the reason when
// it is not Ogg Vorbis, is damaged, has more than two channels or changes
// its layout between chained streams.
bool ReadOgg(TStream& stream, TSoundSamples* out, std::string* why);

} // namespace vantor
