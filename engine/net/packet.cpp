/*
 * Encodes numbers low byte first into a growing byte vector and decodes them through Take, whose
 * bounds check makes a short read return 0 and set a failure mark that only Rewind clears. Floats
 * travel as their raw 32 bits or as a 16-bit half; lines end in CR LF when written and at LF when
 * read.
 */
#include "net/packet.h"

#include "net/half_float.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vantor {

namespace {

// Builds the value from the last byte back: bytes 34 12 give 0x1234.
std::uint32_t Little(const std::uint8_t* p, int count) {
    std::uint32_t v = 0;
    for (int i = count - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

} // namespace

void TPacket::WriteBytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
}

void TPacket::WriteByte(int value) {
    bytes_.push_back(std::uint8_t(value));
}

// Only the low 16 bits are kept; ReadShort gives them back unsigned.
void TPacket::WriteShort(int value) {
    WriteByte(value);
    WriteByte(value >> 8);
}

void TPacket::WriteInt(int value) {
    // The unsigned cast makes the shifts well defined for negatives: -1 is written FF FF FF FF and
    // ReadInt turns it back into -1.
    const auto v = std::uint32_t(value);
    for (int i = 0; i < 4; ++i)
        WriteByte(int(v >> (8 * i)));
}

void TPacket::WriteFloat(float value) {
    WriteInt(std::bit_cast<int>(value));
}

void TPacket::WriteFloat16(float value) {
    WriteShort(PackFloat16(value));
}

void TPacket::WriteLine(const std::string& text) {
    WriteBytes(text.data(), text.size());
    WriteBytes("\r\n", 2);
}

const std::uint8_t* TPacket::Take(std::size_t size) {
    if (failed_ || bytes_.size() - pos_ < size || pos_ > bytes_.size()) {
        failed_ = true;
        return nullptr;
    }
    const std::uint8_t* p = bytes_.data() + pos_;
    pos_ += size;
    return p;
}

int TPacket::ReadByte() {
    const std::uint8_t* p = Take(1);
    return p ? *p : 0;
}

int TPacket::ReadShort() {
    const std::uint8_t* p = Take(2);
    return p ? int(Little(p, 2)) : 0;
}

int TPacket::ReadInt() {
    const std::uint8_t* p = Take(4);
    return p ? int(Little(p, 4)) : 0;
}

float TPacket::ReadFloat() {
    return std::bit_cast<float>(ReadInt());
}

float TPacket::ReadFloat16() {
    return UnpackFloat16(std::uint16_t(ReadShort()));
}

std::string TPacket::ReadLine() {
    if (failed_) return {};
    const std::size_t left = bytes_.size() - pos_;
    const std::uint8_t* start = bytes_.data() + pos_;
    // The search covers at most kMaxLine + 2 bytes, so a line of exactly kMaxLine with its CR LF
    // is still found. For "ab\r\n" the LF is at 3, end is 4 and length drops from 3 to 2.
    const void* lf = std::memchr(start, '\n', std::min(left, kMaxLine + 2));
    std::size_t length = lf ? std::size_t(static_cast<const std::uint8_t*>(lf) - start) : 0;
    const std::size_t end = length + 1;
    if (length > 0 && start[length - 1] == '\r') --length;
    if (!lf || length > kMaxLine) {
        failed_ = true;
        return {};
    }
    pos_ += end;
    return std::string(reinterpret_cast<const char*>(start), length);
}

} // namespace vantor
