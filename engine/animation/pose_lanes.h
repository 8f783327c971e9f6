#pragma once
// Posing arithmetic in vectors. The key blend runs over structure-of-arrays
// columns, four bones per vector; the affine product takes a matrix's rows
// as vectors. Every lane does the arithmetic of BlendRotation and
// AffineProduct in their order, so the results are those of the one-bone
// versions to the bit.

#include <cstddef>
#include <cstring>

namespace vantor {

using TLane = float __attribute__((vector_size(16)));

// Columns below hold a multiple of this many floats.
constexpr size_t kPoseLanes = 4;
inline size_t PaddedLanes(size_t n) {
    return (n + kPoseLanes - 1) / kPoseLanes * kPoseLanes;
}

// Keys a and b (position x y z, rotation x y z w) blended by t in (0, 1].
struct TKeyLanes {
    const float* a[7];
    const float* b[7];
    const float* t;
    float* out[7];
};
void BlendKeyLanes(const TKeyLanes& lanes, size_t n);

inline TLane LoadLane(const float* p) {
    TLane v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void StoreLane(float* p, TLane v) {
    std::memcpy(p, &v, sizeof v);
}

// Lanes 0 to 2 of row, lane 3 of w; by shuffle, as a lane store would stall
// the next vector load.
inline TLane WithW(TLane row, TLane w) {
    return __builtin_shufflevector(row, w, 0, 1, 2, 7);
}

// Rows i, j, k, t of a.Times(b) for affine a and b: a's rows as vectors, b's
// 3×4 part as b[row * stride + column]. Lane 3 of the result is not meaningful.
[[gnu::always_inline]] inline void AffineRows(const TLane a[4], const float* b, size_t stride,
                                              TLane out[4]) {
    for (size_t row = 0; row < 3; ++row) {
        const float* r = b + row * stride;
        out[row] = r[0] * a[0] + r[1] * a[1] + r[2] * a[2];
    }
    const float* r = b + 3 * stride;
    out[3] = r[0] * a[0] + r[1] * a[1] + r[2] * a[2] + a[3];
}

} // namespace vantor
