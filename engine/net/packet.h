#pragma once
// TPacket: a growable in-memory byte stream for message payloads. Numbers
// are little-endian; a line is its text and CR LF. A read that would pass
// the end reads nothing, gives 0 or "" and marks the packet failed, so a
// decoder checks Failed() once after its reads and drops a short message
// whole.

#include "core/object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vantor {

class TPacket : public TObject {
  public:
    // The longest line ReadLine accepts, its line end not counted.
    static constexpr std::size_t kMaxLine = 4096;

    TPacket() = default;
    TPacket(const std::uint8_t* data, std::size_t size) : bytes_(data, data + size) {}

    void WriteByte(int value);
    void WriteShort(int value);
    void WriteInt(int value);
    void WriteFloat(float value);
    void WriteFloat16(float value);
    void WriteLine(const std::string& text);
    void WriteBytes(const void* data, std::size_t size);

    int ReadByte();
    // Unsigned: 0 to 65535.
    int ReadShort();
    int ReadInt();
    float ReadFloat();
    float ReadFloat16();
    // To the next LF, a CR before it dropped. A line with no LF or longer
    // than kMaxLine fails.
    std::string ReadLine();

    // Appends the whole content of another packet.
    void Copy(const TPacket& from) { WriteBytes(from.Data(), from.Size()); }

    const std::uint8_t* Data() const { return bytes_.data(); }
    std::size_t Size() const { return bytes_.size(); }
    std::size_t Pos() const { return pos_; }
    // Back to the start, the failure mark cleared.
    void Rewind() {
        pos_ = 0;
        failed_ = false;
    }
    bool Eof() const { return pos_ >= bytes_.size(); }
    bool Failed() const { return failed_; }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

  private:
    // The next size bytes, or null (and the failure mark) when fewer are left.
    const std::uint8_t* Take(std::size_t size);

    std::vector<std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

} // namespace vantor
