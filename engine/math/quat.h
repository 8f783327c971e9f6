#pragma once
// A rotation quaternion (w the scalar part). q1.Times(q2) applies q1 first,
// then q2.

#include "math/scalar.h"
#include "math/vec3.h"

#include <cmath>
#include <string>

namespace vantor {

struct TQuat {
    float x = 0, y = 0, z = 0, w = 1;

    bool operator==(const TQuat&) const = default;
    float* Pointer() { return &x; }
    const float* Pointer() const { return &x; }

    TQuat Copy() const { return *this; }
    float Dot(const TQuat& q) const { return x * q.x + y * q.y + z * q.z + w * q.w; }
    // The conjugate, not divided by the squared length.
    TQuat Inverse() const { return {-x, -y, -z, w}; }
    bool IsNull() const { return x == 0 && y == 0 && z == 0 && w == 1; }
    // Cross product of the vector parts, w kept from self.
    TQuat Cross(const TQuat& q) const {
        return {y * q.z - z * q.y, z * q.x - x * q.z, x * q.y - y * q.x, w};
    }
    // Hamilton product self·q.
    TQuat Times(const TQuat& q, TQuat* out = nullptr) const {
        const TQuat r{w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                      w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
        if (out) *out = r;
        return r;
    }
    // Along the shorter arc; the result is not renormalised.
    TQuat Slerp(const TQuat& q, float t, TQuat* out = nullptr) const {
        const float c = Dot(q);
        float a, b;
        if (std::fabs(c) < 1.0f) {
            const float theta = std::acos(std::fabs(c));
            const float s = std::sin(theta);
            a = std::sin((1.0f - t) * theta) / s;
            b = std::sin(t * theta) / s;
        } else {
            a = 1.0f - t;
            b = t;
        }
        if (c < 0.0f) b = -b;
        const TQuat r{a * x + b * q.x, a * y + b * q.y, a * z + b * q.z, a * w + b * q.w};
        if (out) *out = r;
        return r;
    }
    // All four divided by the length, unchecked.
    TQuat Normalize(TQuat* out = nullptr) const;

    // Euler rotation (pitch, yaw, roll) in degrees.
    TVec3 ToEuler(TVec3* out = nullptr) const;
    float Yaw() const;
    float Pitch() const;
    float Roll() const;
    static TQuat FromEuler(TVec3 v) { return v.ToQuat(); }
    // The axis is taken as given, not normalised.
    static TQuat FromAngleAxis(float angle, const TVec3& axis);
    void ToAngleAxis(float* angle, TVec3* axis) const;
    // The angular velocity (axis · degrees per unit of dt) that turns self into q
    // along the shorter arc, in the sense of FromAngleAxis: q = self.Times(delta).
    TVec3 CalcAverageOmega(const TQuat& q, float dt) const;

    std::string ToString() const;
};

inline TQuat Quat(float x, float y, float z, float w) {
    return {x, y, z, w};
}

// Here rather than in vec3.h: a caller needs TQuat complete anyway.
inline TQuat TVec3::ToQuat() {
    // Remainder modulo 360 with the sign of the dividend; fmod is exact, and
    // skipped when it would change nothing.
    const auto wrap = [](float a) { return std::fabs(a) < 360.0f ? a : std::fmod(a, 360.0f); };
    x = wrap(x);
    y = wrap(y);
    z = wrap(z);
    const float cx = Cos(-x / 2), sx = Sin(-x / 2);
    const float cy = Cos(y / 2), sy = Sin(y / 2);
    const float cz = Cos(-z / 2), sz = Sin(-z / 2);
    return {cz * sx * cy - sz * cx * sy, cz * cx * sy + sz * sx * cy, sz * cx * cy + cz * sx * sy,
            cz * cx * cy - sz * sx * sy};
}

} // namespace vantor
