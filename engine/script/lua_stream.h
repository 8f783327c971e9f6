#pragma once
// A stream handed to scripts: every read and write goes to the stream it
// wraps, so scripts see one stream type whatever the protocol.

#include "platform/stream.h"

namespace vantor {

class TLuaStream : public TStream {
  public:
    explicit TLuaStream(Ref<TStream> wrapped = nullptr) : stream(std::move(wrapped)) {}

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Pos() override;
    int64_t Size() override;
    int64_t Seek(int64_t pos) override;
    bool Eof() override;
    void Flush() override;
    void Close() override;

    int64_t ReadBytes(void* buffer, int64_t count) { return Read(buffer, count); }
    int64_t WriteBytes(const void* buffer, int64_t count) { return Write(buffer, count); }

    Ref<TStream> stream;
};

} // namespace vantor
