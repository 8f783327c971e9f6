#pragma once
// A plain file on disk.

#include <cstdio>

#include "platform/stream.h"

namespace vantor {

class TFileStream : public TStream {
  public:
    // The path is used as given (callers resolve its case). Reading and
    // writing opens an existing file; writing only creates or truncates.
    static Ref<TFileStream> Open(const std::string& path, bool readable, bool writeable);
    ~TFileStream() override;

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Pos() override;
    int64_t Size() override;
    int64_t Seek(int64_t pos) override;
    void Flush() override;
    void Close() override;

  private:
    enum class LastOp { None, Read, Write };
    explicit TFileStream(std::FILE* file) : file_(file) {}
    // stdio needs a seek between a read and a write on the same stream.
    void Switch(LastOp op);

    std::FILE* file_;
    LastOp last_ = LastOp::None;
};

} // namespace vantor
