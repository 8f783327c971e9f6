#pragma once
// A 4-vector or RGBA colour.

#include "math/vec3.h"

#include <string>

namespace vantor {

struct TVec4 {
    float x = 0, y = 0, z = 0, w = 0;

    bool operator==(const TVec4&) const = default;
    float* Pointer() { return &x; }
    const float* Pointer() const { return &x; }

    TVec4 Copy() const { return *this; }
    float Dot(const TVec4& v) const { return x * v.x + y * v.y + z * v.z + w * v.w; }
    TVec4 Plus(const TVec4& v) const { return {x + v.x, y + v.y, z + v.z, w + v.w}; }
    TVec4 Times(const TVec4& v) const { return {x * v.x, y * v.y, z * v.z, w * v.w}; }
    // Cross product of x, y, z; w kept from self.
    TVec4 Cross(const TVec4& v) const {
        const TVec3 c = xyz().Cross(v.xyz());
        return {c.x, c.y, c.z, w};
    }
    TVec3 ToVec3() const { return {x, y, z}; }
    TVec3 xyz() const { return {x, y, z}; }

    std::string ToString() const;
    // Reads up to four comma-separated parts into this vector; an empty part gives 1.
    TVec4& FromString(const std::string& text);
};

inline TVec4 Vec4(float x, float y = kRepeat, float z = kRepeat, float w = kRepeat) {
    y = RepeatIfUnset(y, x);
    z = RepeatIfUnset(z, y);
    return {x, y, z, RepeatIfUnset(w, z)};
}

} // namespace vantor
