/*
 * Decodes Ogg Vorbis into one PCM buffer through vorbisfile. The read, seek and tell callbacks
 * forward to the TStream passed as the decoder's data pointer. ReadOgg opens the decoder and
 * rejects layouts OpenAL cannot take or that change between chained streams. It then reads 64 KiB
 * blocks into a growing buffer until the stream ends, and TVorbisFile clears the decoder on every
 * return path.
 */
#include "audio/ogg_reader.h"

#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>
#include <limits>

namespace vantor {

namespace {

size_t ReadCallback(void* buffer, size_t size, size_t count, void* source) {
    // A request whose byte count size * count would overflow int64 returns 0, as at the end of the
    // stream.
    if (size == 0 || count > size_t(std::numeric_limits<int64_t>::max()) / size) return 0;
    const int64_t got = static_cast<TStream*>(source)->Read(buffer, int64_t(size * count));
    // Only whole items are counted, and a negative result (a read error) reads as the end of the
    // stream.
    return got > 0 ? size_t(got) / size : 0;
}

int SeekCallback(void* source, ogg_int64_t offset, int whence) {
    auto* stream = static_cast<TStream*>(source);
    int64_t base = 0;
    if (whence == SEEK_CUR) base = stream->Pos();
    if (whence == SEEK_END) base = stream->Size();
    // Offsets that would overflow are refused, and a negative target fails below. For example,
    // SEEK_END with size 1000 and offset -10 seeks to 990.
    if (offset > std::numeric_limits<int64_t>::max() - base) return -1;
    const int64_t target = base + offset;
    // The seek counts only when the stream lands exactly on the target.
    return target >= 0 && stream->Seek(target) == target ? 0 : -1;
}

long TellCallback(void* source) {
    return long(static_cast<TStream*>(source)->Pos());
}

bool Fail(std::string* why, const char* reason) {
    if (why) *why = reason;
    return false;
}

// Closes the decoder however the read ends.
struct TVorbisFile {
    OggVorbis_File file{};
    bool open = false;
    ~TVorbisFile() {
        if (open) ov_clear(&file);
    }
};

bool SameLayout(const vorbis_info* a, const vorbis_info* b) {
    return a && b && a->channels == b->channels && a->rate == b->rate;
}

} // namespace

bool LooksLikeOgg(const uint8_t* bytes, size_t size) {
    return size >= 4 && std::memcmp(bytes, "OggS", 4) == 0;
}

bool ReadOgg(TStream& stream, TSoundSamples* out, std::string* why) {
    *out = {};
    // The close callback is null, so the decoder never closes the stream; the caller keeps it.
    const ov_callbacks callbacks = {ReadCallback, SeekCallback, nullptr, TellCallback};
    TVorbisFile vorbis;
    if (ov_open_callbacks(&stream, &vorbis.file, nullptr, 0, callbacks) < 0)
        return Fail(why, "not an Ogg Vorbis stream");
    vorbis.open = true;
    const vorbis_info* info = ov_info(&vorbis.file, -1);
    if (!info || info->channels < 1 || info->rate < 1 || info->rate > kMaxSoundRate)
        return Fail(why, "the stream's layout is absurd");
    if (info->channels > 2) return Fail(why, "only one or two channels are played");
    // One buffer holds the whole sound: every chained stream must match.
    for (long link = 0; link < ov_streams(&vorbis.file); ++link)
        if (!SameLayout(info, ov_info(&vorbis.file, int(link))))
            return Fail(why, "the chained streams differ in layout");
    out->channels = info->channels;
    // ov_read below asks for little-endian, 2-byte, signed words, so bits is 16 whatever the file
    // holds.
    out->bits = 16;
    out->rate = int(info->rate);

    constexpr int64_t kBlock = 1 << 16;
    int64_t have = 0;
    for (;;) {
        // Checked before growing: with 1 << 28 as the cap and 1 << 16 per block, reading stops
        // once have passes the cap minus one block.
        if (have + kBlock > kMaxSoundBytes) return Fail(why, "the sound is too long");
        // The buffer grows by one block per pass, and TByteBuffer leaves the new bytes unfilled
        // because ov_read overwrites them.
        out->data.resize(size_t(have + kBlock));
        int section = 0;
        const long got = ov_read(&vorbis.file, reinterpret_cast<char*>(out->data.data() + have),
                                 int(kBlock), 0, 2, 1, &section);
        // 0 is the end of the stream.
        if (got == 0) break;
        // A hole is a lost page: the decoder goes on after it.
        if (got == OV_HOLE) continue;
        if (got < 0) return Fail(why, "the stream is damaged");
        // section names the chained stream these bytes came from; a layout change would mix
        // formats in one buffer.
        if (!SameLayout(info, ov_info(&vorbis.file, section)))
            return Fail(why, "the chained streams differ in layout");
        have += got;
    }
    // Trims the unused tail of the last block.
    out->data.resize(size_t(have));
    // Fewer bytes than one frame give 0 frames: 2 bytes of 16-bit stereo, for example, at 4 bytes
    // per frame.
    if (out->Frames() == 0) return Fail(why, "the stream holds no samples");
    return true;
}

} // namespace vantor
