#include "math/scalar.h"

#include <bit>

namespace vantor {

int RoundToInt(float x) {
    const float f = std::floor(x);
    return static_cast<int>(x - f < 0.5f ? f : std::ceil(x));
}

// Integer arithmetic instead of Log2 so that exact powers of two never land on
// the wrong side of floor/ceil through rounding of the logarithm.
int PowerOfTwo(int n, int mode) {
    if (mode != 0 && mode != 1 && mode != -1) return n;
    if (n < 1) return 1;
    const auto u = static_cast<uint32_t>(n);
    const uint32_t down = std::bit_floor(u);
    // 2^31 does not fit: the largest power of two an int holds stands in.
    if (mode == -1 || down == u || down == (1u << 30)) return static_cast<int>(down);
    if (mode == 1) return static_cast<int>(down << 1);
    // log2 n rounds up from down exactly when n >= down * sqrt(2).
    const uint64_t n2 = uint64_t(u) * u;
    return static_cast<int>(n2 < 2 * uint64_t(down) * down ? down : down << 1);
}

float Curve(float target, float current, float divisions) {
    if (divisions <= 0.0f) return target;
    const float r = current - (current - target) / divisions;
    return Sign(r - target) == Sign(current - target) ? r : target;
}

} // namespace vantor
