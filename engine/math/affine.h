#pragma once
// The affine product inline, for loops over many matrices (skeletons): the
// 3×4 parts only, so the compiler can keep it in registers and vectorise it.

#include "math/mat4.h"

namespace vantor {

// o = a.Times(b) for affine a and b, o the 16 floats of a TMat4: the 3×4
// part and tw = 1 are written, the rest of the w column is left alone.
// o may not overlap a or b.
[[gnu::always_inline]] inline void AffineProduct(const TMat4& a, const TMat4& b, float* o) {
    // Everything read before the first write: o is a plain float pointer.
    const float ix = a.ix, iy = a.iy, iz = a.iz, jx = a.jx, jy = a.jy, jz = a.jz;
    const float kx = a.kx, ky = a.ky, kz = a.kz, tx = a.tx, ty = a.ty, tz = a.tz;
    float r[12];
    const float* m = b.Pointer();
    // Rows i, j, k are directions; row t is a point.
    for (int row = 0; row < 3; ++row) {
        const float x = m[4 * row], y = m[4 * row + 1], z = m[4 * row + 2];
        r[3 * row + 0] = x * ix + y * jx + z * kx;
        r[3 * row + 1] = x * iy + y * jy + z * ky;
        r[3 * row + 2] = x * iz + y * jz + z * kz;
    }
    r[9] = b.tx * ix + b.ty * jx + b.tz * kx + tx;
    r[10] = b.tx * iy + b.ty * jy + b.tz * ky + ty;
    r[11] = b.tx * iz + b.ty * jz + b.tz * kz + tz;
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 3; ++c)
            o[4 * row + c] = r[3 * row + c];
    o[15] = 1;
}

[[gnu::always_inline]] inline void AffineProduct(const TMat4& a, const TMat4& b, TMat4& out) {
    AffineProduct(a, b, out.Pointer());
}

} // namespace vantor
