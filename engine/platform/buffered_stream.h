#pragma once
// A read buffer in front of another stream, for readers that take a few
// bytes at a time. Writes go straight through.

#include <vector>

#include "platform/stream.h"

namespace vantor {

class TBufferedStream : public TStream {
  public:
    // The buffer is never smaller than 1024 bytes.
    TBufferedStream(Ref<TStream> inner, int bufsize = 4096);

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Pos() override { return pos_; }
    int64_t Size() override { return inner_->Size(); }
    int64_t Seek(int64_t pos) override;
    void Flush() override { inner_->Flush(); }
    void Close() override { inner_->Close(); }

  private:
    Ref<TStream> inner_;
    std::vector<char> buffer_;
    int64_t bufstart_ = 0; // stream position of buffer_[0]
    int64_t buflen_ = 0;   // valid bytes in buffer_
    int64_t pos_ = 0;
};

} // namespace vantor
