/*
 * Serves reads from one window of bytes copied from the inner stream. It keeps its own position
 * apart from the inner stream's, and seeks the inner stream only when a read or write must
 * actually touch it. Writes and large reads go around the window and empty it. A Seek that lands
 * inside the window moves only the local position.
 */
#include "platform/buffered_stream.h"

#include <algorithm>
#include <cstring>

namespace vantor {

TBufferedStream::TBufferedStream(Ref<TStream> inner, int bufsize)
    : inner_(std::move(inner)), buffer_(size_t(std::max(bufsize, 1024))) {
    // The empty window (buflen_ 0) starts where the inner stream already stands, so bytes the
    // caller read before wrapping it are not served again.
    pos_ = inner_->Pos();
    bufstart_ = pos_;
}

int64_t TBufferedStream::Read(void* buffer, int64_t count) {
    char* out = static_cast<char*>(buffer);
    int64_t done = 0;
    while (done < count) {
        const int64_t offset = pos_ - bufstart_;
        // Example: with a 4096-byte window at bufstart_ 8192 and pos_ 8200, offset is 8, and up to
        // 4088 bytes are copied straight out of the window.
        if (offset >= 0 && offset < buflen_) {
            const int64_t n = std::min(count - done, buflen_ - offset);
            std::memcpy(out + done, buffer_.data() + offset, size_t(n));
            done += n;
            pos_ += n;
            continue;
        }
        if (inner_->Pos() != pos_) inner_->Seek(pos_);
        // Large reads skip the buffer.
        if (count - done >= int64_t(buffer_.size())) {
            const int64_t n = inner_->Read(out + done, count - done);
            // The inner stream has now moved past the window's bytes, so the window is marked
            // empty.
            buflen_ = 0;
            if (n <= 0) break;
            done += n;
            pos_ += n;
            continue;
        }
        bufstart_ = pos_;
        // A negative result from the inner read is treated as end of data, so the loop stops with
        // what it has.
        buflen_ = std::max<int64_t>(inner_->Read(buffer_.data(), int64_t(buffer_.size())), 0);
        if (buflen_ == 0) break;
    }
    return done;
}

int64_t TBufferedStream::Write(const void* buffer, int64_t count) {
    if (inner_->Pos() != pos_) inner_->Seek(pos_);
    buflen_ = 0;
    const int64_t n = inner_->Write(buffer, count);
    pos_ = inner_->Pos();
    return n;
}

int64_t TBufferedStream::Seek(int64_t pos) {
    const int64_t offset = pos - bufstart_;
    // An offset equal to buflen_ is accepted. The next Read refills from exactly where the inner
    // stream already stands, so no inner seek is needed.
    if (offset >= 0 && offset <= buflen_) {
        pos_ = pos;
    } else {
        pos_ = inner_->Seek(pos);
    }
    return pos_;
}

} // namespace vantor
