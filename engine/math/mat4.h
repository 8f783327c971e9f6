#pragma once
// A 4×4 matrix of rows i, j, k (the images of the local axes) and t (the
// translation). The 16 floats in field order are a column-major OpenGL
// matrix. A.Times(B) applies B first, then A.

#include "math/line.h"
#include "math/mat3.h"
#include "math/plane.h"
#include "math/quat.h"
#include "math/vec3.h"
#include "math/vec4.h"

#include <optional>
#include <string>
#include <type_traits>

namespace vantor {

struct TMat4 {
    float ix = 0, iy = 0, iz = 0, iw = 0;
    float jx = 0, jy = 0, jz = 0, jw = 0;
    float kx = 0, ky = 0, kz = 0, kw = 0;
    float tx = 0, ty = 0, tz = 0, tw = 0;

    bool operator==(const TMat4&) const = default;
    float* Pointer() { return &ix; }
    const float* Pointer() const { return &ix; }

    TMat4 Copy() const { return *this; }
    TVec3 Translation() const { return {tx, ty, tz}; }
    TVec3 I() const { return {ix, iy, iz}; }
    TVec3 J() const { return {jx, jy, jz}; }
    TVec3 K() const { return {kx, ky, kz}; }
    // Row n (0 to 3 for i, j, k, t); nothing for any other n.
    std::optional<TVec4> GetRow(int n) const;
    // The lengths of rows i, j, k.
    TVec3 Scale() const { return {I().Length(), J().Length(), K().Length()}; }
    TMat3 ToMat3() const { return {ix, iy, iz, jx, jy, jz, kx, ky, kz}; }

    // The rotation of the axis rows after normalising them.
    TQuat Rotation(TQuat* out = nullptr) const;
    // The rotation of a matrix already orthonormal, without normalising.
    TQuat Rotation2(TQuat* out = nullptr) const;

    // Full 4×4 product: applies b first, then self.
    TMat4 Times(const TMat4& b, TMat4* out = nullptr) const {
        const float* a = Pointer();
        const float* m = b.Pointer();
        TMat4 r;
        float* o = r.Pointer();
        for (int row = 0; row < 16; row += 4)
            for (int c = 0; c < 4; ++c)
                o[row + c] = m[row] * a[c] + m[row + 1] * a[4 + c] + m[row + 2] * a[8 + c] +
                             m[row + 3] * a[12 + c];
        if (out) *out = r;
        return r;
    }
    TVec3 TimesPoint(const TVec3& p) const {
        return {p.x * ix + p.y * jx + p.z * kx + tx, p.x * iy + p.y * jy + p.z * ky + ty,
                p.x * iz + p.y * jz + p.z * kz + tz};
    }
    TVec3 TimesVector(const TVec3& v) const {
        return {v.x * ix + v.y * jx + v.z * kx, v.x * iy + v.y * jy + v.z * ky,
                v.x * iz + v.y * jz + v.z * kz};
    }
    // By the transpose of the inverse; not normalised.
    TVec3 TimesNormal(const TVec3& n) const;
    // By the transpose of the inverse, then normalised.
    TPlane TimesPlane(const TPlane& p) const;
    TLine TimesLine(const TLine& line) const;

    // Of the 3×3 part.
    float Determinant() const;
    // The 3×3 cofactor matrix, other elements zero.
    TMat4 Cofactor() const;
    // Affine inverse: 3×3 part inverted, translation undone, tw = 1.
    TMat4 Inverse(TMat4* out = nullptr) const;
    // Inverse of a rotation-plus-translation matrix by transposing.
    TMat4 MyInverse() const;
    TMat4 Transpose() const;
    TMat4& LoadIdentity();
    static TMat4 Identity() { return TMat4().LoadIdentity(); }
    // Rows i, j, k to unit length (zero rows kept), w column (0, 0, 0, 1).
    TMat4& SelfNormalize();
    TMat4 Normalize() const { return Copy().SelfNormalize(); }

    static TMat4 FromTranslation(const TVec3& p) { return TMat4().MakeTranslation(p); }
    // Sets the rotation rows and tw = 1; the other elements of out are kept.
    static TMat4 FromRotation(const TQuat& q, TMat4* out = nullptr) {
        TMat4 r = out ? *out : TMat4();
        r.SetRotationRows(q, TVec3{1, 1, 1});
        r.tw = 1;
        if (out) *out = r;
        return r;
    }
    static TMat4 FromScale(const TVec3& s) { return TMat4().MakeScale(s); }
    static TMat4 FromUniformScale(float f) { return FromScale({f, f, f}); }
    // Scales, then rotates, then moves a point.
    static TMat4 FromTransRotScale(const TVec3& p, const TQuat& q, const TVec3& s) {
        return TMat4().MakeTransRotScale(p, q, s);
    }
    static TMat4 FromYaw(float a);
    static TMat4 FromPitch(float a);
    static TMat4 FromRoll(float a);
    // Yaw · pitch · roll: roll applies first. Zero angles are skipped.
    static TMat4 FromYawPitchRoll(float yaw, float pitch, float roll);
    // k along dir, i = up × dir; the translation of out is kept.
    static TMat4 FromDirection(const TVec3& dir, const TVec3& up = {0, 1, 0}, TMat4* out = nullptr);
    // Row k along dir (axis 3), or row i (axis 1) or j (axis 2).
    static TMat4 FromDir(const TVec3& dir, int axis = 3);
    static TMat4 FromOrtho(float l, float r, float b, float t, float n, float f);
    static TMat4 FromFrustum(float l, float r, float b, float t, float n, float f);

    TMat4& MakeRotation(const TQuat& q) {
        SetRotationRows(q, TVec3{1, 1, 1});
        tx = ty = tz = 0;
        tw = 1;
        return *this;
    }
    TMat4& MakeScale(const TVec3& s) {
        *this = TMat4();
        ix = s.x;
        jy = s.y;
        kz = s.z;
        tw = 1;
        return *this;
    }
    TMat4& MakeTranslation(const TVec3& p) {
        LoadIdentity();
        tx = p.x;
        ty = p.y;
        tz = p.z;
        return *this;
    }
    TMat4& MakeTransRotScale(const TVec3& p, const TQuat& q, const TVec3& s) {
        SetRotationRows(q, s);
        iw = jw = kw = 0;
        tx = p.x;
        ty = p.y;
        tz = p.z;
        tw = 1;
        return *this;
    }

    std::string ToString() const;

  private:
    // Rows i, j, k of the rotation q, each multiplied by its component of s.
    void SetRotationRows(const TQuat& q, const TVec3& s) {
        const float x = q.x, y = q.y, z = q.z, w = q.w;
        ix = (1 - 2 * (y * y + z * z)) * s.x;
        iy = 2 * (x * y - z * w) * s.x;
        iz = 2 * (x * z + y * w) * s.x;
        jx = 2 * (x * y + z * w) * s.y;
        jy = (1 - 2 * (x * x + z * z)) * s.y;
        jz = 2 * (y * z - x * w) * s.y;
        kx = 2 * (x * z - y * w) * s.z;
        ky = 2 * (y * z + x * w) * s.z;
        kz = (1 - 2 * (x * x + y * y)) * s.z;
    }
};

static_assert(sizeof(TMat4) == 16 * sizeof(float) && std::is_standard_layout_v<TMat4>);

// a.Times(b) for affine matrices: only the 3×4 part is computed; the w column
// of out (zero without out) is kept except tw = 1.
TMat4 AffineMultiply(const TMat4& a, const TMat4& b, TMat4* out = nullptr);

} // namespace vantor
