#pragma once
// The plane nx·x + ny·y + nz·z + d = 0; the normal need not be unit length.

#include "math/line.h"
#include "math/vec3.h"

#include <string>

namespace vantor {

struct TPlane {
    float nx = 0, ny = 0, nz = 0, d = 0;

    bool operator==(const TPlane&) const = default;
    float* Pointer() { return &nx; }
    const float* Pointer() const { return &nx; }

    TPlane Copy() const { return *this; }
    TVec3 Normal() const { return {nx, ny, nz}; }
    // All four divided by the normal's length, unchecked.
    TPlane Normalize(TPlane* out = nullptr) const;
    TPlane& Invert() {
        *this = Inverse();
        return *this;
    }
    TPlane Inverse() const { return {-nx, -ny, -nz, -d}; }
    // Signed, in units of the normal's length.
    float DistanceToPoint(const TVec3& p) const { return Normal().Dot(p) + d; }
    // 0, 1 or 2 for the axis of the largest normal component.
    int MajorAxis() const;
    // v with one coordinate replaced so that the point lies on the plane.
    TVec3 SolveX(const TVec3& v) const;
    TVec3 SolveY(const TVec3& v) const;
    TVec3 SolveZ(const TVec3& v) const;
    // The line parameter where the line meets the plane.
    float t_IntersectLine(const TLine& line) const;
    // Whether the segment p0→p1 meets the plane; the point goes to out.
    bool IntersectsRay(const TVec3& p0, const TVec3& p1, TVec3* out = nullptr) const;
    // Where the infinite line meets the plane; no check for a parallel line.
    TVec3 IntersectsLine(const TLine& line) const;

    static TPlane FromPointNormal(const TVec3& p, const TVec3& n, TPlane* out = nullptr);
    // Through b, normal normalise((c − b) × (a − b)).
    static TPlane FromTriangle(const TVec3& a, const TVec3& b, const TVec3& c,
                               TPlane* out = nullptr);
    static TPlane Ground() { return {0, 1, 0, 0}; }

    std::string ToString() const;
};

inline TPlane Plane(float nx, float ny, float nz, float d) {
    return {nx, ny, nz, d};
}

} // namespace vantor
