#pragma once
// Segment tests against boxes, shared by picking and solids.

#include "math/aabb.h"

namespace vantor {

// Where the segment a→b enters box from outside: the fraction along it and
// the outward normal of the face it crosses. A segment starting inside the
// box does not enter it.
bool SegmentEntersBox(const TAABB& box, const TVec3& a, const TVec3& b, float* t = nullptr,
                      TVec3* normal = nullptr);
// Whether any point of the segment a→b lies in box (boundaries included).
bool SegmentMeetsBox(const TAABB& box, const TVec3& a, const TVec3& b);
// The box widened by pad on every side.
TAABB Padded(const TAABB& box, float pad);

} // namespace vantor
