/*
 * Wraps a stdio FILE with 64-bit positions. It remembers whether the last transfer was a read or a
 * write, so it can add the seek stdio requires before the direction changes. Open picks the fopen
 * mode from the two flags and refuses empty paths and folders. Once Close has run, every method
 * returns 0 or does nothing.
 */
#include "platform/file_stream.h"

#include <sys/stat.h>

namespace vantor {

Ref<TFileStream> TFileStream::Open(const std::string& path, bool readable, bool writeable) {
    const char* mode = readable && writeable ? "r+b" : writeable ? "wb" : readable ? "rb" : nullptr;
    if (!mode || path.empty()) return nullptr;
    struct stat st;
    // fopen happily opens a folder for reading on Linux.
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return nullptr;
    std::FILE* file = std::fopen(path.c_str(), mode);
    if (!file) return nullptr;
    return Ref<TFileStream>(new TFileStream(file));
}

TFileStream::~TFileStream() {
    Close();
}

void TFileStream::Switch(LastOp op) {
    // A seek to the current position meets stdio's rule without moving. Example: after a Read, a
    // Write first seeks, but a second Write in a row does not.
    if (last_ != LastOp::None && last_ != op) fseeko(file_, 0, SEEK_CUR);
    last_ = op;
}

int64_t TFileStream::Read(void* buffer, int64_t count) {
    if (!file_ || count <= 0) return 0;
    Switch(LastOp::Read);
    return int64_t(std::fread(buffer, 1, size_t(count), file_));
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
    if (!file_ || count <= 0) return 0;
    Switch(LastOp::Write);
    return int64_t(std::fwrite(buffer, 1, size_t(count), file_));
}

int64_t TFileStream::Pos() {
    return file_ ? int64_t(ftello(file_)) : 0;
}

int64_t TFileStream::Size() {
    if (!file_) return 0;
    // Flushing first makes bytes still held in stdio's buffer count in the size reported on disk.
    std::fflush(file_);
    struct stat st;
    return fstat(fileno(file_), &st) == 0 ? int64_t(st.st_size) : 0;
}

int64_t TFileStream::Seek(int64_t pos) {
    if (!file_) return 0;
    if (pos < 0) pos = 0;
    fseeko(file_, off_t(pos), SEEK_SET);
    // An explicit seek already meets stdio's rule, so the next Read or Write need not add one.
    last_ = LastOp::None;
    return Pos();
}

void TFileStream::Flush() {
    if (file_) std::fflush(file_);
}

void TFileStream::Close() {
    // exchange nulls file_ before fclose, so a second Close, including the one in the destructor,
    // does nothing.
    if (file_) std::fclose(std::exchange(file_, nullptr));
}

} // namespace vantor
