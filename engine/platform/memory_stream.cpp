/*
 * Keeps either a borrowed pointer with its size or an owned string, and whether the borrowed
 * pointer is non-null decides which one Size, Read, Write and Data use. Reads copy from the
 * position up to the end, writes go only to owned storage and grow it, and Seek clamps into the
 * current size.
 */
#include "platform/memory_stream.h"

#include <algorithm>
#include <cstring>

namespace vantor {

TMemoryStream::TMemoryStream(const void* data, int64_t size)
    : borrowed_(static_cast<const char*>(data)),
      borrowedsize_(data ? std::max<int64_t>(size, 0) : 0) {
    // A null pointer must still read as an empty stream, not as owned bytes.
    if (!borrowed_) borrowed_ = "";
}

int64_t TMemoryStream::Size() {
    return borrowed_ ? borrowedsize_ : int64_t(owned_.size());
}

int64_t TMemoryStream::Read(void* buffer, int64_t count) {
    // The bytes left after pos_, cut to count: size 10, pos 7 and count 5 give 3, and a negative
    // count gives 0.
    const int64_t n = std::clamp<int64_t>(Size() - pos_, 0, std::max<int64_t>(count, 0));
    if (n > 0) std::memcpy(buffer, Data() + pos_, size_t(n));
    pos_ += n;
    return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
    if (borrowed_ || count <= 0) return 0;
    const size_t end = size_t(pos_ + count);
    if (end > owned_.size()) owned_.resize(end);
    std::memcpy(owned_.data() + pos_, buffer, size_t(count));
    pos_ += count;
    return count;
}

int64_t TMemoryStream::Seek(int64_t pos) {
    pos_ = std::clamp<int64_t>(pos, 0, Size());
    return pos_;
}

} // namespace vantor
