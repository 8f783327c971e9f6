/*
 * Converts between raw 16-bit little-endian height samples in a stream and an array. At most 65536
 * samples (131072 bytes) go through one reused byte buffer per read or write. Bytes are assembled
 * by hand, so the result does not depend on the machine's byte order.
 */
#include "terrain/heightmap_file.h"

#include "platform/stream.h"

#include <algorithm>
#include <vector>

namespace vantor {

namespace {

// Read and written in slices, never the whole file at once.
constexpr std::int64_t kSliceSamples = 1 << 16;

} // namespace

bool ReadRawSamples(TStream& stream, std::uint16_t* out, std::int64_t count, std::string* message) {
    const std::int64_t size = stream.Size();
    // A negative count or any size mismatch fails before reading; a count of 4 needs an 8-byte
    // stream.
    if (count < 0 || size != count * 2) {
        if (message)
            *message = "Raw data stream size does not match requested size.\n" +
                       std::to_string(size) + ", " + std::to_string(count * 2);
        return false;
    }
    std::vector<std::uint8_t> bytes;
    for (std::int64_t done = 0; done < count;) {
        const std::int64_t n = std::min(kSliceSamples, count - done);
        bytes.resize(static_cast<size_t>(n) * 2);
        // A short read fails the whole call, but samples already stored in out stay there.
        if (stream.Read(bytes.data(), n * 2) != n * 2) {
            if (message) *message = "Raw data stream ended early.";
            return false;
        }
        for (std::int64_t i = 0; i < n; ++i)
            out[done + i] = static_cast<std::uint16_t>(bytes[i * 2] | bytes[i * 2 + 1] << 8);
        done += n;
    }
    return true;
}

// Writes from the stream's current position. A short write returns false after the earlier slices
// are already written.
bool WriteRawSamples(TStream& stream, const std::uint16_t* samples, std::int64_t count) {
    std::vector<std::uint8_t> bytes;
    for (std::int64_t done = 0; done < count;) {
        const std::int64_t n = std::min(kSliceSamples, count - done);
        bytes.resize(static_cast<size_t>(n) * 2);
        for (std::int64_t i = 0; i < n; ++i) {
            bytes[i * 2] = static_cast<std::uint8_t>(samples[done + i] & 0xff);
            // Shifting by 8 takes the high byte, so 0x1234 is written as 0x34, 0x12.
            bytes[i * 2 + 1] = static_cast<std::uint8_t>(samples[done + i] >> 8);
        }
        if (stream.Write(bytes.data(), n * 2) != n * 2) return false;
        done += n;
    }
    return true;
}

} // namespace vantor
