/*
 * Picks a decoder by the first 12 bytes of the stream, then seeks back to where it started so that
 * the chosen reader sees the whole file.
 */
#include "audio/sound_decode.h"

#include "audio/ogg_reader.h"
#include "audio/wave_reader.h"

namespace vantor {

bool DecodeSound(TStream& stream, TSoundSamples* out, std::string* why) {
    const int64_t start = stream.Pos();
    uint8_t head[12] = {};
    const int64_t got = stream.Read(head, sizeof head);
    // Fewer than 12 bytes are allowed; only a read error or a failed seek back fails.
    if (got < 0 || stream.Seek(start) != start) {
        if (why) *why = "the file cannot be read";
        return false;
    }
    if (LooksLikeWave(head, size_t(got))) return ReadWave(stream, out, why);
    if (LooksLikeOgg(head, size_t(got))) return ReadOgg(stream, out, why);
    if (why) *why = "neither a RIFF/WAVE nor an Ogg file";
    return false;
}

} // namespace vantor
