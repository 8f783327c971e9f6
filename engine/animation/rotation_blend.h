#pragma once
// Slerp without acos and sin calls: the same weights sin((1-t)θ)/sin θ and
// sin(tθ)/sin θ, from polynomials accurate to about 1e-7 over the half turn
// a shortest-arc blend can span. Like TQuat::Slerp the result is not
// renormalised; it stays within 1e-5 of it for unit quaternions.

#include "math/quat.h"

#include <algorithm>
#include <cmath>

namespace vantor {

namespace rotation_blend_detail {

// sin(x)/x as a series in x² (terms to x¹⁰): below 4e-8 off up to x = π/2.
// T is float or a vector of floats (the posing lanes).
template <class T> [[gnu::always_inline]] inline T SinOverX(T x2) {
    return 1.0f + x2 * (-1.0f / 6 +
                        x2 * (1.0f / 120 + x2 * (-1.0f / 5040 +
                                                 x2 * (1.0f / 362880 + x2 * (-1.0f / 39916800)))));
}

// acos(c) / sqrt(1 - c) for c in [0, 1] (Abramowitz and Stegun 4.4.46).
template <class T> [[gnu::always_inline]] inline T AcosOverRoot(T c) {
    return 1.5707963050f +
           c * (-0.2145988016f +
                c * (0.0889789874f +
                     c * (-0.0501743046f +
                          c * (0.0308918810f +
                               c * (-0.0170881256f + c * (0.0066700901f + c * -0.0012624911f))))));
}

// acos(c) for c in [0, 1], within 2e-8.
[[gnu::always_inline]] inline float AcosUnit(float c) {
    const float p = AcosOverRoot(c);
    return std::sqrt(std::max(1.0f - c, 0.0f)) * p;
}

} // namespace rotation_blend_detail

// a.Slerp(b, t), along the shorter arc.
[[gnu::always_inline]] inline TQuat BlendRotation(const TQuat& a, const TQuat& b, float t) {
    using namespace rotation_blend_detail;
    // The series hold for t in [0, 1]; anything else (NaN too) takes the exact way.
    if (!(t >= 0.0f && t <= 1.0f)) return a.Slerp(b, t);
    const float c = a.Dot(b);
    const float theta = AcosUnit(std::min(std::fabs(c), 1.0f));
    const float u = 1.0f - t;
    // Written as weight·x·S(x²)/(θ·S(θ²)) so that θ → 0 gives 1 - t and t exactly.
    const float inv = 1.0f / SinOverX(theta * theta);
    const float wa = u * SinOverX(u * u * theta * theta) * inv;
    float wb = t * SinOverX(t * t * theta * theta) * inv;
    if (c < 0.0f) wb = -wb;
    return {wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
}

} // namespace vantor
