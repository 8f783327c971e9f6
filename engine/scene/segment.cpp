/*
 * Clips a segment against a box with the slab method in Clip, which both public tests share.
 * SegmentEntersBox also uses the entry axis and side to build a face normal, while SegmentMeetsBox
 * needs only the overlap.
 */
#include "scene/segment.h"

#include <algorithm>
#include <cmath>

namespace vantor {

namespace {

// The part [t0, t1] of the segment inside box, by slabs; the axis and side
// that set t0 give the entry face.
bool Clip(const TAABB& box, const TVec3& a, const TVec3& b, float* t0, float* t1, int* axis,
          float* side) {
    const float lo[3] = {box.x0, box.y0, box.z0}, hi[3] = {box.x1, box.y1, box.z1};
    float tmin = 0, tmax = 1;
    *axis = -1;
    for (int n = 0; n < 3; ++n) {
        const float s = a.Pointer()[n], delta = b.Pointer()[n] - s;
        // Non-finite coordinates never meet the box.
        if (!std::isfinite(s) || !std::isfinite(delta)) return false;
        if (delta == 0) {
            if (s < lo[n] || s > hi[n]) return false;
            continue;
        }
        // For example, s = 0, delta = 10 and a slab from 2 to 4 give e0 = 0.2 and e1 = 0.4 along
        // the segment.
        float e0 = (lo[n] - s) / delta, e1 = (hi[n] - s) / delta;
        float face = -1;
        if (delta < 0) {
            std::swap(e0, e1);
            face = 1;
        }
        // Only an entry later than the start moves tmin and records the face, so a start inside
        // the box leaves axis at -1.
        if (e0 > tmin) {
            tmin = e0;
            *axis = n;
            *side = face;
        }
        tmax = std::min(tmax, e1);
        if (tmin > tmax) return false;
    }
    *t0 = tmin;
    *t1 = tmax;
    return true;
}

} // namespace

bool SegmentEntersBox(const TAABB& box, const TVec3& a, const TVec3& b, float* t, TVec3* normal) {
    float t0 = 0, t1 = 0, side = 0;
    int axis = -1;
    // No entry axis: the start already lies inside.
    if (!Clip(box, a, b, &t0, &t1, &axis, &side) || axis < 0) return false;
    if (t) *t = t0;
    if (normal) {
        *normal = TVec3();
        normal->Pointer()[axis] = side;
    }
    return true;
}

bool SegmentMeetsBox(const TAABB& box, const TVec3& a, const TVec3& b) {
    float t0 = 0, t1 = 0, side = 0;
    int axis = -1;
    return Clip(box, a, b, &t0, &t1, &axis, &side);
}

TAABB Padded(const TAABB& box, float pad) {
    // The negated test also leaves the box unchanged for a NaN pad.
    if (!(pad > 0)) return box;
    TAABB b = box;
    b.x0 -= pad, b.y0 -= pad, b.z0 -= pad;
    b.x1 += pad, b.y1 += pad, b.z1 += pad;
    return b.Update();
}

} // namespace vantor
