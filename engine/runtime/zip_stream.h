#pragma once
// One entry of a zip package as a read-only stream. Seeking backwards
// restarts the entry, so readers should go front to back.

#include <cstdint>
#include <string>

#include "platform/stream.h"

struct zip;
struct zip_file;

namespace vantor {

class TZipStream : public TStream {
  public:
    // Null when the package or the entry cannot be opened, or the entry is
    // not stored or deflated, is encrypted other than traditionally, or
    // states more bytes than its data can hold. A wrong or missing password
    // raises "Zip data error".
    static Ref<TZipStream> Open(const std::string& package, const std::string& entry);
    ~TZipStream() override;

    int64_t Read(void* buffer, int64_t count) override;
    // Always raises "Stream is not writeable".
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Pos() override { return pos_; }
    int64_t Size() override { return size_; }
    int64_t Seek(int64_t pos) override;
    void Close() override;

  private:
    TZipStream() = default;
    // Opens the entry at offset 0.
    bool Open_();
    // Ends the read at the entry's size; raises "Zip data error" when the
    // data does not match its CRC or runs on past that size.
    void Finish();
    // Raises the error, with the password hint for an encrypted entry;
    // refused: libzip turned the password down.
    [[noreturn]] void Fail(const std::string& text, bool refused = false);

    zip* archive_ = nullptr;
    zip_file* file_ = nullptr;
    uint64_t index_ = 0;
    std::string package_;
    std::string password_;
    bool encrypted_ = false;
    uint32_t crc_ = 0;
    int64_t pos_ = 0;
    int64_t size_ = 0;
    bool finished_ = false;
};

} // namespace vantor
