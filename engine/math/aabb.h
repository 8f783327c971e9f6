#pragma once
// An axis-aligned box with its centre, size and approximate bounding-sphere radius.

#include "math/mat4.h"
#include "math/plane.h"
#include "math/vec3.h"

#include <string>

namespace vantor {

struct TAABB {
    float x0 = 0, y0 = 0, z0 = 0;
    float x1 = 0, y1 = 0, z1 = 0;
    float cx = 0, cy = 0, cz = 0;
    float w = 0, h = 0, d = 0;
    float radius = 0;

    bool operator==(const TAABB&) const = default;
    float* Pointer() { return &x0; }
    const float* Pointer() const { return &x0; }

    // Corners, centre and size to zero; the radius is kept.
    TAABB& Reset();
    // Size, centre and radius from the corners.
    TAABB& Update();
    // The half diagonal through FastSqrt.
    TAABB& UpdateRadius();
    // Widens the corners to include box, without Update.
    TAABB& Add(const TAABB& box);
    // Widens the corners to include p, without Update; with first, p sets them.
    TAABB& Enclose(const TVec3& p, bool first = false);
    // The box around the eight corners moved from space src to dst (see tform.h).
    TAABB TForm(const TMat4* src, const TMat4* dst, TAABB* out = nullptr) const;
    TAABB Copy() const { return *this; }
    TVec3 MinExtent() const { return {x0, y0, z0}; }
    TVec3 MaxExtent() const { return {x1, y1, z1}; }
    TVec3 Center() const { return {cx, cy, cz}; }
    // Corner n of 8: bits 0, 1, 2 pick the maximum in x, y, z.
    TVec3 Corner(int n) const { return {n & 1 ? x1 : x0, n & 2 ? y1 : y0, n & 4 ? z1 : z0}; }

    // Whether any one of the six bounds equals the other box's.
    bool IsOnEdge(const TAABB& box) const;
    bool IntersectsPoint(const TVec3& p, float r = 0) const;
    // Whether box lies inside, boundaries included.
    bool Contains(const TAABB& box) const;
    // Overlap or touch after widening this box by pad.
    bool IntersectsAABB(const TAABB& box, float pad = 0) const;
    // Overlap of at least pad on every axis.
    bool Intersects(const TAABB& box, float pad = 0) const;
    // 1 wholly in front, -1 wholly behind, 0 crossing or lying in the plane.
    int IntersectsPlane(const TPlane& plane) const;
    // Whether the infinite line through p0 and p1 meets the box (false at once
    // when both points lie beyond the same face).
    bool IntersectsRay(const TVec3& p0, const TVec3& p1) const;
    // Distance from p to the box minus r, never below 0.
    float DistanceToPoint(const TVec3& p, float r = 0) const;
    // The bounds of count points of three floats; a zero box when there are none.
    TAABB& FromCloud(int count, const float* floats);

    std::string ToString() const;
};

} // namespace vantor
