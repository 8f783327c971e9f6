#include "audio/wave_reader.h"

#include <algorithm>
#include <cstring>

namespace vantor {

namespace {

constexpr int kFormatPCM = 1;
constexpr int kFormatExtensible = 0xFFFE;
// KSDATAFORMAT_SUBTYPE_PCM after its first field (which is the format, 1).
constexpr uint8_t kPCMGuidTail[12] = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00,
                                      0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Little-endian fields of a byte range whose bounds the caller checked.
uint32_t U16(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}
uint32_t U32(const uint8_t* p) {
    return U16(p) | U16(p + 2) << 16;
}

bool Fail(std::string* why, const char* reason) {
    if (why) *why = reason;
    return false;
}

bool ReadFormat(const uint8_t* p, uint32_t size, TSoundSamples* out, std::string* why) {
    if (size < 16) return Fail(why, "the format chunk is too short");
    const uint32_t tag = U16(p), channels = U16(p + 2), rate = U32(p + 4);
    const uint32_t align = U16(p + 12), bits = U16(p + 14);
    if (tag == kFormatExtensible) {
        if (size < 40 || U16(p + 16) < 22) return Fail(why, "the extensible format is too short");
        if (U32(p + 24) != kFormatPCM || std::memcmp(p + 28, kPCMGuidTail, 12) != 0)
            return Fail(why, "the samples are not PCM");
    } else if (tag != kFormatPCM) {
        return Fail(why, "the samples are not PCM");
    }
    if (channels < 1 || channels > 2) return Fail(why, "only one or two channels are played");
    if (bits != 8 && bits != 16) return Fail(why, "only 8- and 16-bit samples are played");
    if (rate < 1 || rate > uint32_t(kMaxSoundRate)) return Fail(why, "the sample rate is absurd");
    if (align != channels * bits / 8) return Fail(why, "the frame size does not fit the format");
    out->channels = int(channels);
    out->bits = int(bits);
    out->rate = int(rate);
    return true;
}

} // namespace

bool LooksLikeWave(const uint8_t* bytes, size_t size) {
    return size >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 &&
           std::memcmp(bytes + 8, "WAVE", 4) == 0;
}

bool ParseWave(TByteBuffer&& bytes, TSoundSamples* out, std::string* why) {
    *out = {};
    const size_t end = bytes.size();
    if (!LooksLikeWave(bytes.data(), end)) return Fail(why, "not a RIFF/WAVE file");
    // The RIFF size is not trusted: writers that stream leave it wrong, and
    // every chunk is checked against the file itself.
    bool haveFormat = false;
    for (size_t pos = 12; end - pos >= 8;) {
        const uint8_t* head = bytes.data() + pos;
        const uint32_t size = U32(head + 4);
        const size_t body = pos + 8, room = end - body;
        if (std::memcmp(head, "fmt ", 4) == 0) {
            if (size > room) return Fail(why, "the format chunk runs past the end of the file");
            if (!ReadFormat(head + 8, size, out, why)) return false;
            haveFormat = true;
        } else if (std::memcmp(head, "data", 4) == 0) {
            if (!haveFormat) return Fail(why, "the data chunk comes before the format chunk");
            const size_t frame = size_t(out->BytesPerFrame());
            const size_t length = std::min<size_t>(size, room) / frame * frame;
            if (length == 0) return Fail(why, "the file holds no whole frame");
            if (int64_t(length) > kMaxSoundBytes) return Fail(why, "the sound is too long");
            // The file's storage becomes the samples': no second copy.
            std::memmove(bytes.data(), bytes.data() + body, length);
            bytes.resize(length);
            out->data = std::move(bytes);
            return true;
        }
        // Chunks are padded to even sizes; one past the end ends the walk.
        if (size > room) break;
        pos = body + size + (size & 1);
        if (pos > end) break;
    }
    return Fail(why, haveFormat ? "the file has no data chunk" : "the file has no format chunk");
}

bool ReadWave(TStream& stream, TSoundSamples* out, std::string* why) {
    TByteBuffer bytes;
    // The header and a few chunks on top of the longest sound taken.
    if (!stream.ReadRest(&bytes, kMaxSoundBytes + (int64_t(1) << 16)))
        return Fail(why, stream.ReadFailed() ? "the file cannot be read to its end"
                                             : "the file is too large");
    return ParseWave(std::move(bytes), out, why);
}

} // namespace vantor
