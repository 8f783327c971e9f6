// The TMat4 builders for axis rotations, directions and projections.
#include "math/mat4.h"

#include "math/scalar.h"

#include <cmath>

namespace vantor {

namespace {

TMat4 FromRows(const TVec3& i, const TVec3& j, const TVec3& k) {
    TMat4 m;
    m.ix = i.x, m.iy = i.y, m.iz = i.z;
    m.jx = j.x, m.jy = j.y, m.jz = j.z;
    m.kx = k.x, m.ky = k.y, m.kz = k.z;
    m.tw = 1;
    return m;
}

} // namespace

TMat4 TMat4::FromYaw(float a) {
    const float c = Cos(a), s = Sin(a);
    return FromRows({c, 0, s}, {0, 1, 0}, {-s, 0, c});
}

TMat4 TMat4::FromPitch(float a) {
    const float c = Cos(a), s = Sin(a);
    return FromRows({1, 0, 0}, {0, c, s}, {0, -s, c});
}

TMat4 TMat4::FromRoll(float a) {
    const float c = Cos(a), s = Sin(a);
    return FromRows({c, s, 0}, {-s, c, 0}, {0, 0, 1});
}

// The product FromYaw · FromPitch · FromRoll written out, term for term in
// the order the full product sums them; the terms it drops are exact zeros, so
// the result is the same, and a zero angle contributes exactly nothing as if
// its factor were skipped.
TMat4 TMat4::FromYawPitchRoll(float yaw, float pitch, float roll) {
    const float cy = Cos(yaw), sy = Sin(yaw);
    const float cp = Cos(pitch), sp = Sin(pitch);
    const float cr = Cos(roll), sr = Sin(roll);
    // Rows of FromYaw · FromPitch.
    const TVec3 i{cy, 0, sy}, j{sp * -sy, cp, sp * cy}, k{cp * -sy, -sp, cp * cy};
    return FromRows({cr * i.x + sr * j.x, sr * j.y, cr * i.z + sr * j.z},
                    {-sr * i.x + cr * j.x, cr * j.y, -sr * i.z + cr * j.z}, k);
}

TMat4 TMat4::FromDirection(const TVec3& dir, const TVec3& up, TMat4* out) {
    const TVec3 d = dir.Normalize();
    const TVec3 i = up.Normalize().Cross(d).Normalize();
    TMat4 m = FromRows(i, d.Cross(i).Normalize(), d);
    if (out) {
        m.tx = out->tx, m.ty = out->ty, m.tz = out->tz;
        *out = m;
    }
    return m;
}

TMat4 TMat4::FromDir(const TVec3& dir, int axis) {
    const float yaw = ATan2(-dir.x, dir.z);
    const float pitch = ATan2(-dir.y, std::sqrt(dir.x * dir.x + dir.z * dir.z));
    const TMat4 m = FromYawPitchRoll(yaw, pitch, 0);
    if (axis == 1) return FromRows(m.K(), m.J().Inverse(), m.I());
    if (axis == 2) return FromRows(m.I().Inverse(), m.K(), m.J());
    return m;
}

TMat4 TMat4::FromOrtho(float l, float r, float b, float t, float n, float f) {
    TMat4 m;
    m.ix = 2 / (r - l);
    m.jy = 2 / (t - b);
    m.kz = 2 / (f - n);
    m.tx = -(r + l) / (r - l);
    m.ty = -(t + b) / (t - b);
    m.tz = -(f + n) / (f - n);
    m.tw = 1;
    return m;
}

TMat4 TMat4::FromFrustum(float l, float r, float b, float t, float n, float f) {
    TMat4 m;
    m.ix = 2 * n / (r - l);
    m.jy = 2 * n / (t - b);
    m.kx = (r + l) / (r - l);
    m.ky = (t + b) / (t - b);
    m.kz = (f + n) / (f - n);
    m.kw = 1;
    m.tz = -2 * n * f / (f - n);
    return m;
}

} // namespace vantor
