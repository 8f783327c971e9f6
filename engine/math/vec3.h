#pragma once
// A 3D vector: point, direction, Euler rotation (x pitch, y yaw, z roll in
// degrees), scale or colour.

#include "math/vec2.h"

#include <cmath>
#include <string>

namespace vantor {

struct TVec4;
struct TQuat;
struct TMat4;

struct TVec3 {
    float x = 0, y = 0, z = 0;

    bool operator==(const TVec3&) const = default;
    float* Pointer() { return &x; }
    const float* Pointer() const { return &x; }

    TVec3 Copy() const { return *this; }
    TVec2 xy() const { return {x, y}; }
    TVec2 xz() const { return {x, z}; }
    TVec2 zy() const { return {z, y}; }
    // (x, y, z, 1).
    TVec4 ToVec4() const;

    float Dot(const TVec3& v) const { return x * v.x + y * v.y + z * v.z; }
    float Length() const { return std::sqrt(Dot(*this)); }
    float DistanceTo(const TVec3& v) const { return Minus(v).Length(); }

    TVec3 Plus(const TVec3& v) const { return {x + v.x, y + v.y, z + v.z}; }
    TVec3 Minus(const TVec3& v) const { return {x - v.x, y - v.y, z - v.z}; }
    TVec3 Times(const TVec3& v) const { return {x * v.x, y * v.y, z * v.z}; }
    TVec3 DividedBy(const TVec3& v) const { return {x / v.x, y / v.y, z / v.z}; }
    TVec3 Scale(float f) const { return {f * x, f * y, f * z}; }
    TVec3 Inverse() const { return {-x, -y, -z}; }
    TVec3 Reciprocal() const { return {1 / x, 1 / y, 1 / z}; }
    TVec3 Cross(const TVec3& v) const {
        return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
    }
    // Unit vector into out; a zero vector gives (0, 0, 0) and leaves out alone.
    TVec3 Normalize(TVec3* out = nullptr) const;
    // self·(1 − t) + v·t.
    TVec3 Blend(const TVec3& v, float t, TVec3* out = nullptr) const;

    // Euler rotation to quaternion. Wraps the components into (-360, 360) in place.
    TQuat ToQuat();
    static TVec3 FromQuat(const TQuat& q);
    // The orientation whose k row points along this direction.
    TMat4 ToMat4() const;

    // 1, 2 or 3 for the axis of the largest component.
    int GetMainAxis() const;
    bool IsNull(float f = 0) const { return x == f && y == f && z == f; }
    // 0 equal, 1 when no component is smaller and one is greater, -1 otherwise.
    int Compare(const TVec3& other) const;

    std::string ToString() const;
    std::string ToField() const { return ToString(); }
    // Reads "x,y,z" into this vector; any other number of parts raises "Format error".
    TVec3& FromField(const std::string& text);
};

inline TVec3 Vec3(float x, float y = kRepeat, float z = kRepeat) {
    y = RepeatIfUnset(y, x);
    return {x, y, RepeatIfUnset(z, y)};
}

inline float Dot(const TVec3& a, const TVec3& b) {
    return a.Dot(b);
}
inline TVec3 Cross(const TVec3& a, const TVec3& b) {
    return a.Cross(b);
}
inline TVec3 Normalize(const TVec3& v) {
    return v.Normalize();
}
inline float DistanceSquared(const TVec3& a, const TVec3& b) {
    const TVec3 d = a.Minus(b);
    return d.Dot(d);
}
inline float PointDistance(const TVec3& a, const TVec3& b) {
    return std::sqrt(DistanceSquared(a, b));
}

} // namespace vantor
