#pragma once
// A 2D vector.

#include <cmath>
#include <limits>
#include <string>

namespace vantor {

// Default of the trailing constructor arguments: the component repeats the one before.
inline constexpr float kRepeat = std::numeric_limits<float>::quiet_NaN();

// Returns v, or prev when v is the repeat marker (any NaN).
inline float RepeatIfUnset(float v, float prev) {
    return std::isnan(v) ? prev : v;
}

struct TVec2 {
    float x = 0, y = 0;

    bool operator==(const TVec2&) const = default;
    float* Pointer() { return &x; }
    const float* Pointer() const { return &x; }

    TVec2 Copy() const { return *this; }
    TVec2 copy() const { return *this; }
    float Length() const { return std::sqrt(x * x + y * y); }
    // Unit vector, or (0, 0) for a zero vector.
    TVec2 Normalize(TVec2* out = nullptr) const;
    std::string ToString() const;
};

inline TVec2 Vec2(float x, float y = kRepeat) {
    return {x, RepeatIfUnset(y, x)};
}

} // namespace vantor
