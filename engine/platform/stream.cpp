/*
 * Builds TStream's typed readers and writers on its virtual Read and Write, and dispatches URLs to
 * registered factories. Fixed-width values are assembled lowest byte first, and every short read
 * sets readfailed_, which nothing here clears. A name without "::" goes to the file system; a
 * known prefix goes to the factories, newest first, with a per-thread depth count that stops
 * re-entrant dispatch at eight levels.
 */
#include "platform/stream.h"

#include <algorithm>
#include <bit>

#include "platform/filesystem.h"

namespace vantor {

namespace {

// Emits the low `bytes` bytes of v, lowest first: 0x1234 with 2 bytes writes 0x34 then 0x12.
bool WriteLittle(TStream& s, uint64_t v, int bytes) {
    unsigned char b[8];
    for (int i = 0; i < bytes; ++i)
        b[i] = (unsigned char)(v >> (8 * i));
    return s.Write(b, bytes) == bytes;
}

// Built on first use, so a registration made during static initialisation finds the list
// constructed.
std::vector<Ref<TStreamFactory>>& Factories() {
    static std::vector<Ref<TStreamFactory>> factories;
    return factories;
}

// Only the engine's own protocols reach the handlers: an unknown prefix must
// never turn into a network request or a file named after it.
bool KnownProtocol(const std::string& protocol) {
    for (const char* p : {"abstract", "zip", "zip?", "incbin", "buf"}) {
        if (protocol == p) return true;
    }
    return false;
}

// A protocol's stream opens the name after its prefix, so stacked prefixes
// ("buf::buf::…") recurse once per prefix. Real names stack two or three.
constexpr int kMaxProtocolNesting = 8;
// Per thread, so streams opened on different threads do not add to each other's depth.
thread_local int protocolNesting = 0;

// Raises the depth for one dispatch and lowers it on every way out of OpenStream, a thrown
// exception included.
class TNestingGuard {
  public:
    TNestingGuard() { ++protocolNesting; }
    ~TNestingGuard() { --protocolNesting; }
    TNestingGuard(const TNestingGuard&) = delete;
    TNestingGuard& operator=(const TNestingGuard&) = delete;
};

} // namespace

bool TStream::ReadExactly(void* buffer, int64_t count) {
    // The partly filled buffer is left as it is.
    const bool ok = Read(buffer, count) == count;
    if (!ok) readfailed_ = true;
    return ok;
}

bool TStream::WriteExactly(const void* buffer, int64_t count) {
    return Write(buffer, count) == count;
}

uint64_t TStream::ReadLittleEndian(int bytes) {
    unsigned char b[8] = {};
    if (!ReadExactly(b, bytes)) return 0;
    uint64_t v = 0;
    // From the last byte down, so b[0] lands lowest: bytes 0x34 0x12 give 0x1234. A short read
    // returns 0, not the partial bytes.
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | b[i];
    return v;
}

int TStream::ReadByte() {
    return int(ReadLittleEndian(1));
}
int TStream::ReadShort() {
    return int(ReadLittleEndian(2));
}
int32_t TStream::ReadInt() {
    // Through uint32_t so that FF FF FF FF reads as -1.
    return int32_t(uint32_t(ReadLittleEndian(4)));
}
float TStream::ReadFloat() {
    return std::bit_cast<float>(uint32_t(ReadLittleEndian(4)));
}
double TStream::ReadDouble() {
    return std::bit_cast<double>(ReadLittleEndian(8));
}

std::string TStream::ReadLine() {
    std::string line;
    ReadLine(&line);
    return line;
}

bool TStream::ReadLine(std::string* line) {
    line->clear();
    char c;
    // Only a failure on the first byte fails; a stream ending mid-line gives the partial line and
    // true.
    if (Read(&c, 1) != 1) {
        readfailed_ = true;
        return false;
    }
    // The ending byte is consumed: "a\r\nb" yields "a" and leaves the position at b.
    while (c != '\n' && c != '\0') {
        if (c != '\r') *line += c;
        if (Read(&c, 1) != 1) break;
    }
    return true;
}

std::string TStream::ReadString(int64_t length) {
    constexpr int64_t kStep = int64_t(1) << 16;
    std::string text;
    while (int64_t(text.size()) < length) {
        const size_t have = text.size();
        const int64_t want = std::min(kStep, length - int64_t(have));
        // Grows at most 64 KiB beyond what has arrived, so a huge length on a short stream
        // allocates little.
        text.resize(have + size_t(want));
        // The clamp keeps a Read reporting a negative count or more than asked from corrupting the
        // size.
        const int64_t got = std::clamp<int64_t>(Read(text.data() + have, want), 0, want);
        text.resize(have + size_t(got));
        if (got < want) {
            readfailed_ = true;
            break;
        }
    }
    return text;
}

template <class Buffer> bool TStream::ReadRestInto(Buffer* bytes, int64_t limit) {
    const int64_t size = Size() - Pos();
    bytes->clear();
    // A position past Size gives a negative size and fails with the buffer empty.
    if (size < 0 || size > limit) return false;
    // A size stated by a damaged package is trusted only so far: room for
    // up to 64 MB is set aside (untouched, it costs no memory), and the bytes
    // are asked for a megabyte at a time, so a short stream stops early.
    constexpr int64_t kReserve = int64_t(1) << 26, kChunk = int64_t(1) << 20;
    bytes->reserve(size_t(std::min(size, kReserve)));
    int64_t have = 0;
    while (have < size) {
        const int64_t want = std::min(kChunk, size - have);
        bytes->resize(size_t(have + want));
        const int64_t got = std::clamp<int64_t>(Read(bytes->data() + have, want), 0, want);
        have += got;
        if (got < want) {
            // Trimmed to the bytes that arrived, so on false the buffer holds the partial data.
            bytes->resize(size_t(have));
            readfailed_ = true;
            return false;
        }
    }
    return true;
}

bool TStream::ReadRest(std::string* bytes, int64_t limit) {
    return ReadRestInto(bytes, limit);
}

bool TStream::ReadRest(TByteBuffer* bytes, int64_t limit) {
    return ReadRestInto(bytes, limit);
}

std::string TStream::ReadAll() {
    std::string text;
    char chunk[4096];
    for (;;) {
        const int64_t got = Read(chunk, sizeof chunk);
        // Stops only when Read moves nothing, never consulting Size.
        if (got <= 0) break;
        text.append(chunk, size_t(got));
    }
    return text;
}

bool TStream::WriteByte(int value) {
    return WriteLittle(*this, uint8_t(value), 1);
}
bool TStream::WriteShort(int value) {
    return WriteLittle(*this, uint16_t(value), 2);
}
bool TStream::WriteInt(int32_t value) {
    return WriteLittle(*this, uint32_t(value), 4);
}
bool TStream::WriteFloat(float value) {
    return WriteLittle(*this, std::bit_cast<uint32_t>(value), 4);
}
bool TStream::WriteDouble(double value) {
    return WriteLittle(*this, std::bit_cast<uint64_t>(value), 8);
}
bool TStream::WriteString(const std::string& text) {
    return WriteExactly(text.data(), int64_t(text.size()));
}
bool TStream::WriteLine(const std::string& text) {
    return WriteString(text + "\r\n");
}

void RegisterStreamFactory(Ref<TStreamFactory> factory) {
    // Null is ignored; a factory registered twice is asked twice.
    if (factory) Factories().push_back(std::move(factory));
}

Ref<TStream> OpenStream(const std::string& url, bool readable, bool writeable) {
    const size_t sep = url.find("::");
    if (sep == std::string::npos) {
        if (url.empty()) return nullptr;
        return Ref<TStream>(TFileStream::Open(ResolveCase(url), readable, writeable));
    }
    // Only the protocol is lowered, so "ZIP::a.pak" dispatches as zip with the path's case kept.
    const std::string protocol = LowerAscii(url.substr(0, sep));
    if (!KnownProtocol(protocol) || protocolNesting >= kMaxProtocolNesting) return nullptr;
    const TNestingGuard nesting;
    const std::string path = url.substr(sep + 2);
    // Copy: a handler may register others while we walk the list.
    const std::vector<Ref<TStreamFactory>> factories = Factories();
    for (auto it = factories.rbegin(); it != factories.rend(); ++it) {
        // Each factory gets the whole URL besides its parts; the first non-null stream wins, so a
        // later registration overrides an earlier one.
        if (Ref<TStream> stream = (*it)->CreateStream(url, protocol, path, readable, writeable)) {
            return stream;
        }
    }
    return nullptr;
}

Ref<TStream> ReadStream(const std::string& url) {
    return OpenStream(url, true, false);
}

Ref<TStream> WriteStream(const std::string& url) {
    return OpenStream(url, false, true);
}

} // namespace vantor
