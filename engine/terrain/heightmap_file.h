#pragma once
// Raw height maps: 16-bit unsigned little-endian samples, row by row.

#include <cstdint>
#include <string>

namespace vantor {

class TStream;

// Reads exactly `count` samples when the stream holds exactly 2 × count
// bytes; otherwise false with `message` set to the size notification.
bool ReadRawSamples(TStream& stream, std::uint16_t* out, std::int64_t count, std::string* message);
bool WriteRawSamples(TStream& stream, const std::uint16_t* samples, std::int64_t count);

} // namespace vantor
