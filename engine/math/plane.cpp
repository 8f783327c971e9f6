/*
 * Plane queries and constructors on the raw equation n·p + d = 0. Distances are in units of the
 * normal's length, and the intersections divide by n·delta, which cancels that scale, so none
 * needs a unit normal.
 */
#include "math/plane.h"

#include "math/text.h"

#include <cmath>

namespace vantor {

TPlane TPlane::Normalize(TPlane* out) const {
    const float len = Normal().Length();
    const TPlane r{nx / len, ny / len, nz / len, d / len};
    if (out) *out = r;
    return r;
}

int TPlane::MajorAxis() const {
    const float ax = std::fabs(nx), ay = std::fabs(ny), az = std::fabs(nz);
    // Ties go to the higher axis: (1, 1, 0) gives 1 and (0, 1, 1) gives 2.
    if (ax > ay && ax > az) return 0;
    return az < ay ? 1 : 2;
}

TVec3 TPlane::SolveX(const TVec3& v) const {
    // Divides by −nx; the axis from MajorAxis is the one with the largest divisor.
    return {(ny * v.y + nz * v.z + d) / -nx, v.y, v.z};
}

TVec3 TPlane::SolveY(const TVec3& v) const {
    return {v.x, (nx * v.x + nz * v.z + d) / -ny, v.z};
}

TVec3 TPlane::SolveZ(const TVec3& v) const {
    return {v.x, v.y, (nx * v.x + ny * v.y + d) / -nz};
}

float TPlane::t_IntersectLine(const TLine& line) const {
    // For Ground, origin (0, 2, 0) and delta (0, −4, 0): distance 2, n·delta −4, t = 0.5.
    return -DistanceToPoint(line.Origin()) / Normal().Dot(line.Delta());
}

bool TPlane::IntersectsRay(const TVec3& p0, const TVec3& p1, TVec3* out) const {
    const TVec3 delta = p1.Minus(p0);
    const float den = Normal().Dot(delta);
    if (std::fabs(den) < 0.0001f) return false;
    const float t = -DistanceToPoint(p0) / den;
    // t outside [0, 1] lies beyond p0 or p1; both ends count as hits.
    if (t < 0 || t > 1) return false;
    if (out) *out = p0.Plus(delta.Scale(t));
    return true;
}

TVec3 TPlane::IntersectsLine(const TLine& line) const {
    const TVec3 origin = line.Origin(), delta = line.Delta();
    return origin.Minus(delta.Scale(DistanceToPoint(origin) / Normal().Dot(delta)));
}

TPlane TPlane::FromPointNormal(const TVec3& p, const TVec3& n, TPlane* out) {
    // For p (0, 3, 0) and n (0, 1, 0), d = −3.
    const TPlane r{n.x, n.y, n.z, -p.Dot(n)};
    if (out) *out = r;
    return r;
}

TPlane TPlane::FromTriangle(const TVec3& a, const TVec3& b, const TVec3& c, TPlane* out) {
    return FromPointNormal(b, c.Minus(b).Cross(a.Minus(b)).Normalize(), out);
}

std::string TPlane::ToString() const {
    return "Plane(" + FormatFloats(Pointer(), 4, ",") + ")";
}

} // namespace vantor
