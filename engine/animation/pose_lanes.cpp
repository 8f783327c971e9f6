/*
 * Blends keyframe pairs four bones per vector: positions linearly and rotations by the polynomial
 * slerp of rotation_blend.h. Each lane repeats BlendRotation's operations in the same order. Sqrt
 * and AcosUnit here are lane-wise forms of the scalar helpers; Sqrt uses the SSE square root when
 * available and a per-lane std::sqrt loop otherwise.
 */
#include "animation/pose_lanes.h"

#include "animation/rotation_blend.h"

#include <cstdint>

#if defined(__SSE__)
#include <xmmintrin.h>
#else
#include <cmath>
#endif

namespace vantor {

namespace {

using TLaneBits = std::int32_t __attribute__((vector_size(16)));

TLane Sqrt(TLane v) {
#if defined(__SSE__)
    return _mm_sqrt_ps(v);
#else
    for (size_t l = 0; l < kPoseLanes; ++l)
        v[l] = std::sqrt(v[l]);
    return v;
#endif
}

// AcosUnit, a lane each.
TLane AcosUnit(TLane c) {
    const TLane p = rotation_blend_detail::AcosOverRoot(c);
    const TLane rest = 1.0f - c;
    const TLane zero = {};
    // Matches the scalar max(1 - c, 0), so the root never sees a negative value.
    return Sqrt(rest < 0.0f ? zero : rest) * p;
}

} // namespace

void BlendKeyLanes(const TKeyLanes& k, size_t n) {
    const TLane one = {1, 1, 1, 1};
    // n must be a multiple of kPoseLanes, with every column padded to it; each step reads and
    // writes one vector per column at offset i.
    for (size_t i = 0; i < n; i += kPoseLanes) {
        TLane a[7], b[7];
        for (int c = 0; c < 7; ++c) {
            a[c] = LoadLane(k.a[c] + i);
            b[c] = LoadLane(k.b[c] + i);
        }
        const TLane t = LoadLane(k.t + i);
        const TLane u = 1.0f - t;
        for (int c = 0; c < 3; ++c)
            StoreLane(k.out[c] + i, a[c] * u + b[c] * t);
        // As BlendRotation.
        const TLane dot = a[3] * b[3] + a[4] * b[4] + a[5] * b[5] + a[6] * b[6];
        // Clearing the sign bit gives |dot| per lane, as std::fabs does in the scalar version.
        const TLane magnitude = (TLane)((TLaneBits)dot & 0x7fffffff);
        // Clamped to 1 like std::min(|c|, 1), so a dot rounded past 1 stays inside acos's domain.
        const TLane theta = AcosUnit(1.0f < magnitude ? one : magnitude);
        using rotation_blend_detail::SinOverX;
        const TLane inv = 1.0f / SinOverX(theta * theta);
        const TLane wa = u * SinOverX(u * u * theta * theta) * inv;
        TLane wb = t * SinOverX(t * t * theta * theta) * inv;
        // A negative dot puts the quaternions on opposite hemispheres; negating b's weight takes
        // the shorter arc.
        wb = dot < 0.0f ? -wb : wb;
        for (int c = 3; c < 7; ++c)
            StoreLane(k.out[c] + i, wa * a[c] + wb * b[c]);
    }
}

} // namespace vantor
