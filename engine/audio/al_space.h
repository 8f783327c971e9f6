#pragma once
// The engine is left-handed (+Z ahead), OpenAL right-handed (-Z ahead):
// every position, velocity and direction handed to OpenAL has its z negated.
// Left and right stay where they are, and "ahead" stays ahead for HRTF and
// surround output.

#include "math/mat4.h"
#include "math/vec3.h"

#include <array>

namespace vantor {

inline std::array<float, 3> ToAL(const TVec3& v) {
    return {v.x, v.y, -v.z};
}

// OpenAL's listener orientation ("at", then "up") for an entity matrix:
// the k row is where it looks, the j row its up.
inline std::array<float, 6> ListenerOrientation(const TMat4& m) {
    return {m.kx, m.ky, -m.kz, m.jx, m.jy, -m.jz};
}

} // namespace vantor
