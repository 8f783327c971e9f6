#pragma once
// Numeric utilities and trigonometry in degrees, the engine's angle unit.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace vantor {

inline constexpr float kPi = 3.14159265358979323846f;

inline constexpr float DegToRad(float a) {
    return a * (kPi / 180.0f);
}
inline constexpr float RadToDeg(float a) {
    return a * (180.0f / kPi);
}

inline float Sin(float deg) {
    return std::sin(DegToRad(deg));
}
inline float Cos(float deg) {
    return std::cos(DegToRad(deg));
}
inline float Tan(float deg) {
    return std::tan(DegToRad(deg));
}
inline float ASin(float x) {
    return RadToDeg(std::asin(x));
}
inline float ACos(float x) {
    return RadToDeg(std::acos(x));
}
inline float ATan2(float y, float x) {
    return RadToDeg(std::atan2(y, x));
}

inline float Clamp(float v, float lo, float hi) {
    return std::min(std::max(v, lo), hi);
}

inline float Log2(float x) {
    return std::log(x) / 0.693147181f;
}

// Halves the exponent in the bit pattern: a few per cent off, used where that is accepted.
inline float FastSqrt(float x) {
    return std::bit_cast<float>((std::bit_cast<int32_t>(x) >> 1) + 0x1FBD22FE);
}

int RoundToInt(float x);

// mode 0 nearest, 1 next up, -1 next down (in the log2 sense); other modes return n.
int PowerOfTwo(int n, int mode);

// Sign of x as -1, 0 or 1.
inline int Sign(float x) {
    return (x > 0.0f) - (x < 0.0f);
}

// One smoothing step of current towards target that never overshoots.
float Curve(float target, float current, float divisions);

} // namespace vantor
