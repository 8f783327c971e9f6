#pragma once
// The affine product inline, for loops over many matrices (skeletons): the
// 3×4 parts only, so the compiler can keep it in registers and vectorise it.

#include "math/mat4.h"

namespace vantor {

// out = a.Times(b) for affine a and b; out's w column is kept except tw = 1.
// out may not be a or b.
inline void AffineProduct(const TMat4& a, const TMat4& b, TMat4& out) {
    const float* m = b.Pointer();
    float* o = out.Pointer();
    // Rows i, j, k are directions; row t is a point.
    for (int row = 0; row < 12; row += 4) {
        o[row + 0] = m[row] * a.ix + m[row + 1] * a.jx + m[row + 2] * a.kx;
        o[row + 1] = m[row] * a.iy + m[row + 1] * a.jy + m[row + 2] * a.ky;
        o[row + 2] = m[row] * a.iz + m[row + 1] * a.jz + m[row + 2] * a.kz;
    }
    out.tx = b.tx * a.ix + b.ty * a.jx + b.tz * a.kx + a.tx;
    out.ty = b.tx * a.iy + b.ty * a.jy + b.tz * a.ky + a.ty;
    out.tz = b.tx * a.iz + b.ty * a.jz + b.tz * a.kz + a.tz;
    out.tw = 1;
}

} // namespace vantor
