#pragma once
// Decoded sound: whole frames of 8-bit unsigned or 16-bit signed
// little-endian PCM, one or two channels, as OpenAL takes them.

#include "core/byte_buffer.h"

#include <cstdint>

namespace vantor {

// The most PCM one sound may hold (about 25 minutes of 16-bit stereo at
// 44.1 kHz): a file cannot make the engine allocate more, and the byte count
// stays inside OpenAL's int sizes.
inline constexpr int64_t kMaxSoundBytes = int64_t(1) << 28;
// Above any rate a sound card plays.
inline constexpr int kMaxSoundRate = 384000;

struct TSoundSamples {
    int channels = 0;
    int bits = 0;
    int rate = 0;
    TByteBuffer data;

    int BytesPerFrame() const { return channels * bits / 8; }
    int64_t Frames() const { return BytesPerFrame() ? int64_t(data.size()) / BytesPerFrame() : 0; }
};

} // namespace vantor
