#pragma once
// A stream over bytes in memory: borrowed read-only bytes (embedded files,
// caller buffers) or an owned buffer that grows as it is written.

#include <string>

#include "platform/stream.h"

namespace vantor {

class TMemoryStream : public TStream {
  public:
    // Owned, empty, growable.
    TMemoryStream() = default;
    // Owned copy of `bytes`, growable.
    explicit TMemoryStream(std::string bytes) : owned_(std::move(bytes)) {}
    // Borrowed, read-only: the bytes must outlive the stream.
    TMemoryStream(const void* data, int64_t size);

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Pos() override { return pos_; }
    int64_t Size() override;
    int64_t Seek(int64_t pos) override;

    // The owned buffer (empty for a borrowed stream).
    const std::string& Bytes() const { return owned_; }

  private:
    const char* Data() const { return borrowed_ ? borrowed_ : owned_.data(); }

    const char* borrowed_ = nullptr;
    int64_t borrowedsize_ = 0;
    std::string owned_;
    int64_t pos_ = 0;
};

} // namespace vantor
