/*
 * Keeps and queries axis-aligned boxes. Enclose, Add and FromCloud edit only the six corner
 * bounds, and Update derives size, centre and radius from them, so callers run Update after
 * widening. TForm moves a box between spaces: a direct bound for local-to-world, and the eight
 * moved corners otherwise. The intersection and distance tests read only the corner bounds.
 */
#include "math/aabb.h"

#include "math/scalar.h"
#include "math/text.h"
#include "math/tform.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace vantor {

// With first set, the bounds are seeded from p, which must happen before any min/max so an earlier
// box cannot leak in.
TAABB& TAABB::Enclose(const TVec3& p, bool first) {
    if (first) {
        x0 = x1 = p.x, y0 = y1 = p.y, z0 = z1 = p.z;
        return *this;
    }
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), z0 = std::min(z0, p.z);
    x1 = std::max(x1, p.x), y1 = std::max(y1, p.y), z1 = std::max(z1, p.z);
    return *this;
}

// Every field but the radius returns to zero.
TAABB& TAABB::Reset() {
    const float r = radius;
    *this = TAABB();
    radius = r;
    return *this;
}

// Example: x0 = -1 and x1 = 3 give w = 4 and cx = 1.
TAABB& TAABB::Update() {
    w = x1 - x0, h = y1 - y0, d = z1 - z0;
    cx = x0 + w * 0.5f, cy = y0 + h * 0.5f, cz = z0 + d * 0.5f;
    return UpdateRadius();
}

// Half the diagonal: a 2×2×1 box gives sqrt(1 + 1 + 0.25) = 1.5, within FastSqrt's precision.
TAABB& TAABB::UpdateRadius() {
    const float hw = w * 0.5f, hh = h * 0.5f, hd = d * 0.5f;
    radius = FastSqrt(hw * hw + hh * hh + hd * hd);
    return *this;
}

// Only the corners change; call Update afterwards.
TAABB& TAABB::Add(const TAABB& b) {
    x0 = std::min(x0, b.x0), y0 = std::min(y0, b.y0), z0 = std::min(z0, b.z0);
    x1 = std::max(x1, b.x1), y1 = std::max(y1, b.y1), z1 = std::max(z1, b.z1);
    return *this;
}

namespace {

// The box around the corners moved by m into world space. Each moved corner
// is the sum of one product per axis and the translation, added in the order
// TMat4::TimesPoint adds them. Rounded addition never decreases when a term
// grows, so the lowest (highest) corner is the sum of each axis's lower
// (higher) product: the same result as trying all eight corners.
void EncloseMovedCorners(const TAABB& b, const TMat4& m, TAABB& r) {
    const float lo[3] = {b.x0, b.y0, b.z0}, hi[3] = {b.x1, b.y1, b.z1};
    const float axes[3][3] = {{m.ix, m.iy, m.iz}, {m.jx, m.jy, m.jz}, {m.kx, m.ky, m.kz}};
    const float t[3] = {m.tx, m.ty, m.tz};
    float* const mins[3] = {&r.x0, &r.y0, &r.z0};
    float* const maxs[3] = {&r.x1, &r.y1, &r.z1};
    for (int o = 0; o < 3; ++o) {
        float low[3], high[3];
        for (int a = 0; a < 3; ++a) {
            // A negative matrix entry flips which bound gives the smaller product. With lo = -1,
            // hi = 2 and an entry of -3, the products are 3 and -6, so low takes -6.
            const float p = lo[a] * axes[a][o], q = hi[a] * axes[a][o];
            low[a] = std::min(p, q), high[a] = std::max(p, q);
        }
        *mins[o] = low[0] + low[1] + low[2] + t[o];
        *maxs[o] = high[0] + high[1] + high[2] + t[o];
    }
}

} // namespace

// Both paths overwrite all six bounds, and Update then sets the rest, so out only receives the
// result.
TAABB TAABB::TForm(const TMat4* src, const TMat4* dst, TAABB* out) const {
    TAABB r = out ? *out : TAABB();
    if (src && !dst) {
        // Local to world, as every entity's box takes: no inverse, no calls.
        EncloseMovedCorners(*this, *src, r);
    } else {
        // Every other case, src null included, moves the corners one by one through TSpaceChange.
        // Corner 0 seeds the bounds.
        const TSpaceChange change(src, dst);
        for (int c = 0; c < 8; ++c)
            r.Enclose(change.Point(Corner(c)), c == 0);
    }
    r.Update();
    if (out) *out = r;
    return r;
}

// Exact float equality on each bound.
bool TAABB::IsOnEdge(const TAABB& b) const {
    return x0 == b.x0 || y0 == b.y0 || z0 == b.z0 || x1 == b.x1 || y1 == b.y1 || z1 == b.z1;
}

bool TAABB::IntersectsPoint(const TVec3& p, float r) const {
    return p.x >= x0 - r && p.x <= x1 + r && p.y >= y0 - r && p.y <= y1 + r && p.z >= z0 - r &&
           p.z <= z1 + r;
}

bool TAABB::Contains(const TAABB& b) const {
    return b.x0 >= x0 && b.x1 <= x1 && b.y0 >= y0 && b.y1 <= y1 && b.z0 >= z0 && b.z1 <= z1;
}

bool TAABB::IntersectsAABB(const TAABB& b, float pad) const {
    return x0 - pad <= b.x1 && x1 + pad >= b.x0 && y0 - pad <= b.y1 && y1 + pad >= b.y0 &&
           z0 - pad <= b.z1 && z1 + pad >= b.z0;
}

// Compares overlap lengths. Touching boxes give 0, which passes with pad 0 but fails with any
// positive pad.
bool TAABB::Intersects(const TAABB& b, float pad) const {
    return std::min(x1, b.x1) - std::max(x0, b.x0) >= pad &&
           std::min(y1, b.y1) - std::max(y0, b.y0) >= pad &&
           std::min(z1, b.z1) - std::max(z0, b.z0) >= pad;
}

// Returns as soon as corners lie on both sides. A corner exactly on the plane counts as neither
// side, so a box lying within the plane gives 0.
int TAABB::IntersectsPlane(const TPlane& plane) const {
    bool front = false, behind = false;
    for (int c = 0; c < 8; ++c) {
        const float s = plane.DistanceToPoint(Corner(c));
        front = front || s > 0;
        behind = behind || s < 0;
        if (front && behind) return 0;
    }
    return front ? 1 : behind ? -1 : 0;
}

// A slab test on the line parameter t, with no clamp to 0 to 1. The endpoints matter only in the
// first loop's early rejection.
bool TAABB::IntersectsRay(const TVec3& p0, const TVec3& p1) const {
    const float lo[3] = {x0, y0, z0}, hi[3] = {x1, y1, z1};
    float tmin = -std::numeric_limits<float>::infinity();
    float tmax = std::numeric_limits<float>::infinity();
    for (int a = 0; a < 3; ++a) {
        const float s = p0.Pointer()[a], e = p1.Pointer()[a];
        if ((s > hi[a] && e > hi[a]) || (s < lo[a] && e < lo[a])) return false;
    }
    for (int a = 0; a < 3; ++a) {
        const float s = p0.Pointer()[a], delta = p1.Pointer()[a] - s;
        // Parallel to this slab and, by the test above, inside it: no constraint.
        if (delta == 0) continue;
        // Swapping for a negative delta keeps t0 as the entry into the slab and t1 as the exit.
        float t0 = (lo[a] - s) / delta, t1 = (hi[a] - s) / delta;
        if (delta < 0) std::swap(t0, t1);
        tmin = std::max(tmin, t0);
        tmax = std::min(tmax, t1);
        if (tmin > tmax) return false;
    }
    return true;
}

// A point inside the box, or within r of it, gives 0. Otherwise the distance runs to the nearest
// point, found by clamping each coordinate.
float TAABB::DistanceToPoint(const TVec3& p, float r) const {
    if (IntersectsPoint(p, r)) return 0;
    const TVec3 nearest{Clamp(p.x, x0, x1), Clamp(p.y, y0, y1), Clamp(p.z, z0, z1)};
    return std::max(0.0f, p.DistanceTo(nearest) - r);
}

TAABB& TAABB::FromCloud(int count, const float* floats) {
    Reset();
    if (!floats || count <= 0) return Update();
    // Four points (three vectors) a step: models load through here. Every
    // lane starts at the first point, so the result is the one a single
    // pass over the points gives.
    using TLanes = float __attribute__((vector_size(16)));
    TLanes lo[3], hi[3];
    for (int v = 0; v < 3; ++v)
        for (int k = 0; k < 4; ++k)
            lo[v][k] = hi[v][k] = floats[(4 * v + k) % 3];
    int n = 1;
    // Starts at 1 because point 0 already seeds every lane.
    for (; n + 4 <= count; n += 4)
        for (int v = 0; v < 3; ++v) {
            TLanes p;
            std::memcpy(&p, floats + 3 * static_cast<size_t>(n) + 4 * v, sizeof p);
            lo[v] = p < lo[v] ? p : lo[v];
            hi[v] = hi[v] < p ? p : hi[v];
        }
    // The tail points go singly into lanes 0 to 2 of vector 0, which hold x, y and z.
    for (const float* p = floats + 3 * static_cast<size_t>(n); n < count; ++n, p += 3)
        for (int k = 0; k < 3; ++k) {
            lo[0][k] = std::min(lo[0][k], p[k]);
            hi[0][k] = std::max(hi[0][k], p[k]);
        }
    // Lanes 3 to 11 fold into coordinate lane % 3. Lane 7 is v = 1, k = 3, which is y.
    for (int lane = 3; lane < 12; ++lane) {
        const int v = lane / 4, k = lane % 4, c = lane % 3;
        lo[0][c] = std::min(lo[0][c], lo[v][k]);
        hi[0][c] = std::max(hi[0][c], hi[v][k]);
    }
    x0 = lo[0][0], y0 = lo[0][1], z0 = lo[0][2];
    x1 = hi[0][0], y1 = hi[0][1], z1 = hi[0][2];
    return Update();
}

// Reads the 13 floats in field order through Pointer: bounds, centre, size, radius.
std::string TAABB::ToString() const {
    const float* v = Pointer();
    return "Min: " + FormatFloats(v, 3, ", ") + "\r\nMax: " + FormatFloats(v + 3, 3, ", ") +
           "\r\nCenter: " + FormatFloats(v + 6, 3, ", ") +
           "\r\nSize: " + FormatFloats(v + 9, 3, ", ") + "\nRadius: " + FormatFloats(v + 12, 1, "");
}

} // namespace vantor
