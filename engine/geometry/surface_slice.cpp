// Cutting a surface by a plane into the surfaces in front of and behind it.
#include "geometry/surface.h"

#include <algorithm>
#include <cmath>

namespace vantor {

namespace {

constexpr float kOnPlane = 0.001f;

int SideOf(float d) {
    return d > 0 ? 1 : (d < 0 ? -1 : 0);
}

// Each triangle gets its own three position-only vertices.
void AddTri(TSurface* s, const TVec3& a, const TVec3& b, const TVec3& c) {
    if (!s) return;
    const int i = s->AddVertex2(a.x, a.y, a.z);
    s->AddVertex2(b.x, b.y, b.z);
    s->AddVertex2(c.x, c.y, c.z);
    s->AddTriangle(i, i + 1, i + 2);
}

} // namespace

int TSurface::Slice(const TPlane& plane, TSurface* front, TSurface* back, int mode) const {
    int cut = 0;
    for (int t = 0, n = CountTriangles(); t < n; ++t) {
        const TVec3 a = GetVertexPosition(TriangleVertex(t, 0));
        const TVec3 b = GetVertexPosition(TriangleVertex(t, 1));
        const TVec3 c = GetVertexPosition(TriangleVertex(t, 2));
        if (SliceTriangle(front, back, a, b, c, plane, mode) == 1) cut = 1;
    }
    return cut;
}

int TSurface::SliceTriangle(TSurface* front, TSurface* back, const TVec3& p0, const TVec3& p1,
                            const TVec3& p2, const TPlane& plane, int mode) {
    const TVec3 p[3] = {p0, p1, p2};
    float d[3];
    int s[3];
    for (int k = 0; k < 3; ++k) {
        d[k] = plane.DistanceToPoint(p[k]);
        s[k] = std::fabs(d[k]) < kOnPlane ? 0 : SideOf(d[k]);
    }
    const int zeros = (s[0] == 0) + (s[1] == 0) + (s[2] == 0);
    if (zeros == 2) {
        const int other = s[0] ? s[0] : (s[1] ? s[1] : s[2]);
        for (int& v : s)
            v = other;
    } else if (zeros == 1) {
        const int z = s[0] == 0 ? 0 : (s[1] == 0 ? 1 : 2);
        const int u = s[(z + 1) % 3], v = s[(z + 2) % 3];
        s[z] = u == v ? u : SideOf(d[z]);
    } else if (zeros == 3) {
        for (int k = 0; k < 3; ++k)
            s[k] = SideOf(d[k]);
    }
    if (s[0] == s[1] && s[1] == s[2]) {
        AddTri(s[0] < 1 ? back : front, p0, p1, p2);
        return 0;
    }
    if (mode == 1 || mode == -1) {
        AddTri(mode == 1 ? front : back, p0, p1, p2);
        return 1;
    }
    // The lone corner is the one whose side differs from both others; a
    // corner left at 0 counts with the side of the lone corner's opposite.
    int lone = 0;
    for (int k = 0; k < 3; ++k)
        if (s[k] != s[(k + 1) % 3] && s[k] != s[(k + 2) % 3]) lone = k;
    const TVec3& a = p[lone];
    const TVec3& b = p[(lone + 1) % 3];
    const TVec3& c = p[(lone + 2) % 3];
    // From the distances already known, so a grazing edge still gives a point.
    auto cross = [&](int from, int to) {
        const float den = d[from] - d[to];
        const float t = den != 0 ? std::clamp(d[from] / den, 0.f, 1.f) : 0.f;
        return p[from].Plus(p[to].Minus(p[from]).Scale(t));
    };
    const TVec3 ab = cross(lone, (lone + 1) % 3), ac = cross(lone, (lone + 2) % 3);
    TSurface* loneSide = s[lone] > 0 ? front : back;
    TSurface* pairSide = s[lone] > 0 ? back : front;
    AddTri(loneSide, a, ab, ac);
    AddTri(pairSide, ab, b, c);
    AddTri(pairSide, ab, c, ac);
    return 1;
}

} // namespace vantor
