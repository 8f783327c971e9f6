#pragma once
// Bytes that are about to be overwritten need no zero fill: resize(n) leaves
// new bytes undefined, resize(n, value) fills them as usual.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace vantor {

template <class T> class TDefaultInitAllocator : public std::allocator<T> {
  public:
    template <class U> struct rebind {
        using other = TDefaultInitAllocator<U>;
    };
    using std::allocator<T>::allocator;

    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

using TByteBuffer = std::vector<std::uint8_t, TDefaultInitAllocator<std::uint8_t>>;

inline bool operator==(const TByteBuffer& a, const std::vector<std::uint8_t>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

} // namespace vantor
