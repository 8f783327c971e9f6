/*
 * Non-inline TQuat work: normalising, Euler and angle-axis conversion in degrees, and the angular
 * velocity between two orientations.
 */
#include "math/quat.h"

#include "math/scalar.h"
#include "math/text.h"

namespace vantor {

TQuat TQuat::Normalize(TQuat* out) const {
    const float len = std::sqrt(Dot(*this));
    const TQuat r{x / len, y / len, z / len, w / len};
    if (out) *out = r;
    return r;
}

TVec3 TQuat::ToEuler(TVec3* out) const {
    // The pitch is Pitch with its asin argument clamped, so rounding past ±1 gives a finite ±90
    // rather than NaN.
    const TVec3 r{-ASin(Clamp(2 * z * y + 2 * x * w, -1, 1)), Yaw(), Roll()};
    if (out) *out = r;
    return r;
}

float TQuat::Yaw() const {
    return ATan2(2 * y * w - 2 * z * x, 1 - 2 * y * y - 2 * x * x);
}

float TQuat::Pitch() const {
    return -ASin(2 * z * y + 2 * x * w);
}

float TQuat::Roll() const {
    return -ATan2(2 * z * w - 2 * y * x, 1 - 2 * z * z - 2 * x * x);
}

TQuat TQuat::FromAngleAxis(float angle, const TVec3& axis) {
    const TVec3 v = axis.Scale(Sin(angle / 2));
    return {v.x, v.y, v.z, Cos(angle / 2)};
}

// w is clamped: a normalised quaternion may carry w a rounding step above 1.
void TQuat::ToAngleAxis(float* angle, TVec3* axis) const {
    const float halfRad = std::acos(Clamp(w, -1, 1));
    const float a = RadToDeg(2 * halfRad);
    if (angle) *angle = a;
    // When a is 0 the axis is zero instead of a division by sin 0; w = cos 45° gives a = 90.
    if (axis) *axis = a > 0 ? TVec3{x, y, z}.Scale(1 / std::sin(halfRad)) : TVec3{};
}

TVec3 TQuat::CalcAverageOmega(const TQuat& q, float dt) const {
    TQuat r = Inverse().Times(q);
    // q and −q are the same rotation; a negative w would give the arc longer than 180°.
    if (r.w < 0) r = {-r.x, -r.y, -r.z, -r.w};
    const TVec3 v{r.x, r.y, r.z};
    if (v.Dot(v) < 1e-10f) return {};
    // Example: self identity, q a 90° turn about y, dt 0.5 gives (0, 180, 0).
    return v.Normalize().Scale(2 * ACos(Clamp(r.w, -1, 1)) / dt);
}

std::string TQuat::ToString() const {
    return "Quat(" + FormatFloats(Pointer(), 4, ",") + ")";
}

} // namespace vantor
