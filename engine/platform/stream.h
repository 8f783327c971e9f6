#pragma once
// Byte streams and the URL dispatcher that opens them. Multi-byte values are
// little-endian and are read and written byte by byte, never through casts.

#include <cstdint>
#include <string>
#include <vector>

#include "core/byte_buffer.h"
#include "core/object.h"

namespace vantor {

class TStream : public TObject {
  public:
    // Read and Write return how many bytes were moved.
    virtual int64_t Read(void* buffer, int64_t count) = 0;
    virtual int64_t Write(const void* buffer, int64_t count) = 0;
    virtual int64_t Pos() = 0;
    virtual int64_t Size() = 0;
    // Returns the new position.
    virtual int64_t Seek(int64_t pos) = 0;
    virtual bool Eof() { return Pos() >= Size(); }
    virtual void Flush() {}
    virtual void Close() {}

    // A short read gives 0 (or a short text) and sets ReadFailed(), so a
    // reader can check once after a run of fields.
    int ReadByte();
    int ReadShort(); // unsigned 16 bits
    int32_t ReadInt();
    float ReadFloat();
    double ReadDouble();
    // Up to a line feed or a zero byte; carriage returns are dropped.
    std::string ReadLine();
    // The same into `line`; false when not a byte could be read, so that a
    // loop over lines also ends where a stream stops short of its Size().
    bool ReadLine(std::string* line);
    // Up to `length` bytes; the text grows with the bytes that arrive, never
    // by the length asked for, so a bogus length costs nothing.
    std::string ReadString(int64_t length);
    // The bytes from the position to the stated end, for readers that need
    // a whole file; false when more than `limit` bytes are stated or fewer
    // arrive.
    bool ReadRest(std::string* bytes, int64_t limit);
    // The same into storage that is not zeroed first.
    bool ReadRest(TByteBuffer* bytes, int64_t limit);
    // The bytes from the position to the end.
    std::string ReadAll();
    bool ReadFailed() const { return readfailed_; }

    bool WriteByte(int value);
    bool WriteShort(int value);
    bool WriteInt(int32_t value);
    bool WriteFloat(float value);
    bool WriteDouble(double value);
    // The text followed by a carriage return and a line feed.
    bool WriteLine(const std::string& text);
    bool WriteString(const std::string& text);

  protected:
    bool ReadExactly(void* buffer, int64_t count);
    bool WriteExactly(const void* buffer, int64_t count);
    uint64_t ReadLittleEndian(int bytes);

  private:
    bool readfailed_ = false;
    template <class Buffer> bool ReadRestInto(Buffer* bytes, int64_t limit);
};

// Opens an URL for a protocol handler. Handlers are asked most recent first.
class TStreamFactory : public TObject {
  public:
    virtual Ref<TStream> CreateStream(const std::string& url, const std::string& protocol,
                                      const std::string& path, bool readable, bool writeable) = 0;
};

void RegisterStreamFactory(Ref<TStreamFactory> factory);

// "protocol::rest" goes to the handlers (only the engine's own protocols are
// accepted, stacked at most 8 deep); anything else is a plain file, found
// case-insensitively.
Ref<TStream> OpenStream(const std::string& url, bool readable, bool writeable);
Ref<TStream> ReadStream(const std::string& url);
// Creates or truncates.
Ref<TStream> WriteStream(const std::string& url);

} // namespace vantor

#include "platform/buffered_stream.h"
#include "platform/file_stream.h"
#include "platform/memory_stream.h"
