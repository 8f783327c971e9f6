/*
 * Implements the longer TMat4 operations: rows, rotation extraction, transforms of normals, planes
 * and lines, and the affine inverse. Rotation normalises a copy and defers to Rotation2.
 * TimesNormal and TimesPlane both build Inverse, the adjugate from Cofactor over Determinant
 * finished by SetInverseTranslation, which MyInverse shares. Only LoadIdentity and SelfNormalize
 * modify self.
 */
#include "math/mat4.h"

#include "math/affine.h"

#include "math/text.h"

#include <cmath>

namespace vantor {

std::optional<TVec4> TMat4::GetRow(int n) const {
    if (n < 0 || n > 3) return std::nullopt;
    const float* r = Pointer() + 4 * n;
    return TVec4{r[0], r[1], r[2], r[3]};
}

TQuat TMat4::Rotation(TQuat* out) const {
    return Normalize().Rotation2(out);
}

// Starts from the largest of w, x, y, z to keep the division well away from zero.
TQuat TMat4::Rotation2(TQuat* out) const {
    // For orthonormal rows, trace, cx, cy and cz equal 4w²−1, 4x²−1, 4y²−1 and 4z²−1, so the
    // largest picks the component to root. Identity: trace 3 wins, w = 0.5·√4 = 1, f = 0.25, x = y
    // = z = 0.
    const float trace = ix + jy + kz;
    const float cx = ix - jy - kz, cy = jy - ix - kz, cz = kz - ix - jy;
    TQuat q;
    if (trace >= cx && trace >= cy && trace >= cz) {
        q.w = 0.5f * std::sqrt(trace + 1);
        const float f = 0.25f / q.w;
        q.x = (ky - jz) * f, q.y = (iz - kx) * f, q.z = (jx - iy) * f;
    } else if (cx >= cy && cx >= cz) {
        q.x = 0.5f * std::sqrt(cx + 1);
        const float f = 0.25f / q.x;
        q.w = (ky - jz) * f, q.y = (iy + jx) * f, q.z = (iz + kx) * f;
    } else if (cy >= cz) {
        q.y = 0.5f * std::sqrt(cy + 1);
        const float f = 0.25f / q.y;
        q.w = (iz - kx) * f, q.x = (iy + jx) * f, q.z = (jz + ky) * f;
    } else {
        q.z = 0.5f * std::sqrt(cz + 1);
        const float f = 0.25f / q.z;
        q.w = (jx - iy) * f, q.x = (iz + kx) * f, q.y = (jz + ky) * f;
    }
    if (out) *out = q;
    return q;
}

TVec3 TMat4::TimesNormal(const TVec3& n) const {
    // Only rows I, J, K of the inverse are read, so the translation never reaches a normal.
    const TMat4 inv = Inverse();
    return {inv.I().Dot(n), inv.J().Dot(n), inv.K().Dot(n)};
}

TPlane TMat4::TimesPlane(const TPlane& p) const {
    const TMat4 inv = Inverse();
    const TVec4 v{p.nx, p.ny, p.nz, p.d};
    TPlane r;
    float* o = r.Pointer();
    // The t row of the inverse yields the new d, and the zero w column keeps d out of the new
    // normal.
    for (int row = 0; row < 4; ++row)
        o[row] = inv.GetRow(row)->Dot(v);
    return r.Normalize();
}

TLine TMat4::TimesLine(const TLine& line) const {
    return TLine::FromEndPoints(TimesPoint(line.Origin()), TimesPoint(line.EndPoint()));
}

float TMat4::Determinant() const {
    return ix * (jy * kz - jz * ky) - iy * (jx * kz - jz * kx) + iz * (jx * ky - jy * kx);
}

TMat4 TMat4::Cofactor() const {
    TMat4 c;
    c.ix = jy * kz - jz * ky, c.iy = jz * kx - jx * kz, c.iz = jx * ky - jy * kx;
    c.jx = iz * ky - iy * kz, c.jy = ix * kz - iz * kx, c.jz = iy * kx - ix * ky;
    c.kx = iy * jz - iz * jy, c.ky = iz * jx - ix * jz, c.kz = ix * jy - iy * jx;
    return c;
}

// The new translation undoes the old one through the new axis rows.
static void SetInverseTranslation(TMat4& m, const TVec3& t) {
    const TVec3 moved = m.TimesVector(t);
    m.tx = -moved.x, m.ty = -moved.y, m.tz = -moved.z;
    // The w column is rewritten because MyInverse passes a full transpose, whose w column holds
    // the old translation. Example: translation (2, 0, 0) under an identity 3×3 gives (−2, 0, 0).
    m.iw = m.jw = m.kw = 0;
    m.tw = 1;
}

TMat4 TMat4::Inverse(TMat4* out) const {
    const TMat4 c = Cofactor();
    // With det 0 every division gives an infinity or NaN. Uniform scale 2: det 8, cofactor
    // diagonal 4, result diagonal 0.5.
    const float det = Determinant();
    TMat4 r;
    r.ix = c.ix / det, r.iy = c.jx / det, r.iz = c.kx / det;
    r.jx = c.iy / det, r.jy = c.jy / det, r.jz = c.ky / det;
    r.kx = c.iz / det, r.ky = c.jz / det, r.kz = c.kz / det;
    SetInverseTranslation(r, Translation());
    if (out) *out = r;
    return r;
}

TMat4 TMat4::MyInverse() const {
    TMat4 r = Transpose();
    SetInverseTranslation(r, Translation());
    return r;
}

TMat4 TMat4::Transpose() const {
    TMat4 r;
    const float* a = Pointer();
    float* o = r.Pointer();
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c)
            o[4 * row + c] = a[4 * c + row];
    return r;
}

TMat4& TMat4::LoadIdentity() {
    *this = TMat4();
    ix = jy = kz = tw = 1;
    return *this;
}

TMat4& TMat4::SelfNormalize() {
    float* row = Pointer();
    // r steps 0, 4, 8 over rows i, j, k; the t row is untouched.
    for (int r = 0; r < 12; r += 4) {
        const float len =
            std::sqrt(row[r] * row[r] + row[r + 1] * row[r + 1] + row[r + 2] * row[r + 2]);
        if (len == 0) continue;
        row[r] /= len, row[r + 1] /= len, row[r + 2] /= len;
    }
    iw = jw = kw = 0;
    tw = 1;
    return *this;
}

std::string TMat4::ToString() const {
    std::string text = "Mat4{\n";
    for (int row = 0; row < 16; row += 4)
        text += FormatFloats(Pointer() + row, 4, ",") + "\n";
    return text + "}\n";
}

TMat4 AffineMultiply(const TMat4& a, const TMat4& b, TMat4* out) {
    // r is local and out is written last, so out may be the same matrix as a or b.
    TMat4 r = out ? *out : TMat4();
    AffineProduct(a, b, r);
    if (out) *out = r;
    return r;
}

} // namespace vantor
