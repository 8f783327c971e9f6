// The primitive builders: plane, cube, sphere, cylinder and cone.
#include "geometry/mesh_api.h"

#include <cmath>

namespace vantor {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.f;

// Ring point k of n at 90° + k·360/n, as x = -cos(a)·r, z = sin(a)·r.
TVec2 RingPoint(int k, int n, float r) {
    // For k = 0, a = 90°, which gives (x 0, z r), the +z point. For k = n/4, a = 180°, which gives
    // (x r, z 0), so rising k runs from +z toward +x.
    const float a = (90.f + k * 360.f / n) * kDegToRad;
    return {-std::cos(a) * r, std::sin(a) * r};
}

// Returns the new vertex's index, which the builders use directly in AddTriangle.
int Add(TSurface* s, const TVec3& p, const TVec3& n, float u, float v) {
    return s->AddVertex2(p.x, p.y, p.z, n.x, n.y, n.z, u, v);
}

TMesh* Finish(TMesh* m) {
    // Update computes each surface's box and tangents, marks its collision for rebuild, locks it
    // and refreshes the mesh bounds, so every builder returns a ready mesh.
    m->Update();
    return m;
}

} // namespace

TMesh* CreatePlane(TEntity* parent) {
    TMesh* m = CreateMesh(parent);
    TSurface* s = m->AddSurface(nullptr);
    const TVec3 up{0, 1, 0};
    // A 2×2 square at y = 0 facing +y; the corner (1, 0, 1) gets uv (0, 0).
    Add(s, {-1, 0, -1}, up, 1, 1);
    Add(s, {-1, 0, 1}, up, 0, 1);
    Add(s, {1, 0, 1}, up, 0, 0);
    Add(s, {1, 0, -1}, up, 1, 0);
    s->AddTriangle(0, 1, 2);
    s->AddTriangle(2, 3, 0);
    return Finish(m);
}

TMesh* CreateCube(TEntity* parent) {
    static const TVec3 back[4] = {
        {-.5f, -.5f, -.5f}, {-.5f, .5f, -.5f}, {.5f, .5f, -.5f}, {.5f, -.5f, -.5f}};
    static const TVec3 front[4] = {
        {-.5f, -.5f, .5f}, {-.5f, .5f, .5f}, {.5f, .5f, .5f}, {.5f, -.5f, .5f}};
    struct TFace {
        const TVec3* corners;
        TVec3 normals[4];
        TVec2 uv[4];
    };
    const TVec3 dn{0, -1, 0}, up{0, 1, 0}, lf{-1, 0, 0}, rt{1, 0, 0};
    // Four vertices per entry give 24 vertices, with entry i holding vertices 4i to 4i+3. The top,
    // bottom and side faces each take two vertices from a back entry and two from a front entry
    // with matching normals. For example, the top is 9, 13, 14, 10: back corners 1 and 2 and front
    // corners 1 and 2, all with normal up.
    const TFace faces[6] = {
        {back, {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}}, {{0, 1}, {0, 0}, {1, 0}, {1, 1}}},
        {front, {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}}, {{1, 1}, {1, 0}, {0, 0}, {0, 1}}},
        {back, {dn, up, up, dn}, {{0, 1}, {0, 0}, {1, 0}, {1, 1}}},
        {front, {dn, up, up, dn}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
        {back, {lf, lf, rt, rt}, {{0, 1}, {0, 0}, {1, 0}, {1, 1}}},
        {front, {lf, lf, rt, rt}, {{1, 1}, {1, 0}, {0, 0}, {0, 1}}},
    };
    // Every face wound counter-clockwise seen from outside, as the front
    // and back faces are.
    static const int triangles[12][3] = {{0, 1, 2},    {0, 2, 3},    {6, 5, 4},    {7, 6, 4},
                                         {9, 13, 14},  {9, 14, 10},  {15, 12, 8},  {11, 15, 8},
                                         {19, 18, 22}, {19, 22, 23}, {21, 17, 16}, {20, 21, 16}};
    TMesh* m = CreateMesh(parent);
    TSurface* s = m->AddSurface(nullptr);
    for (const TFace& f : faces)
        for (int k = 0; k < 4; ++k)
            Add(s, f.corners[k], f.normals[k], f.uv[k].x, f.uv[k].y);
    for (const auto& t : triangles)
        s->AddTriangle(t[0], t[1], t[2]);
    return Finish(m);
}

TMesh* CreateSphere(int segments, TEntity* parent) {
    if (segments < 2 || segments > 100) return nullptr;
    TMesh* m = CreateMesh(parent);
    TSurface* s = m->AddSurface(nullptr);
    // There are twice as many columns as rows, so the longitude and latitude steps match. Segments
    // 8 gives 16 sectors of 22.5° each and 9 rows of 17 vertices, 153 in all.
    const int sectors = 2 * segments;
    // A grid of rows from pole to pole; column k has its own pole vertices.
    for (int row = 0; row <= segments; ++row) {
        const float polar = row * 180.f / segments * kDegToRad;
        for (int k = 0; k <= sectors; ++k) {
            // The ring radius sin(polar) falls to 0 at both poles while y = cos(polar) runs from 1
            // to −1. Each position is this unit direction halved, so the sphere's radius is 0.5.
            const TVec2 ring = RingPoint(k, sectors, std::sin(polar));
            const TVec3 n{ring.x, std::cos(polar), ring.y};
            // Column sectors repeats column 0's position with u 0 instead of 1, so the texture
            // seam has its own vertices.
            Add(s, n.Scale(0.5f), n.Normalize(), 1.f - static_cast<float>(k) / sectors,
                static_cast<float>(row) / segments);
        }
    }
    // Row-major index into the (segments + 1) × (sectors + 1) grid.
    auto at = [&](int row, int k) { return row * (sectors + 1) + k; };
    for (int row = 0; row < segments; ++row)
        for (int k = 0; k < sectors; ++k) {
            const int a = at(row, k), b = at(row, k + 1), c = at(row + 1, k + 1),
                      d = at(row + 1, k);
            // The pole rows lose the triangle that would have no area.
            if (row > 0) s->AddTriangle(a, d, b);
            if (row < segments - 1) s->AddTriangle(b, d, c);
        }
    return Finish(m);
}

TMesh* CreateCylinder(int segments, int solid, TEntity* parent) {
    // Past 32767 segments the side's vertices would not fit 16-bit indices.
    if (segments < 3 || segments > 32767) return nullptr;
    TMesh* m = CreateMesh(parent);
    TSurface* side = m->AddSurface(nullptr);
    // The top ring (y 0.5) comes first, then the bottom ring. Each ring has segments + 1 vertices,
    // so the seam repeats with u 0.
    for (float y : {0.5f, -0.5f})
        for (int k = 0; k <= segments; ++k) {
            const TVec2 r = RingPoint(k, segments, 0.5f);
            Add(side, {r.x, y, r.y}, TVec3{r.x, 0, r.y}.Normalize(),
                1.f - static_cast<float>(k) / segments, y > 0 ? 0.f : 1.f);
        }
    const int bottom = segments + 1;
    for (int k = 1; k <= segments; ++k) {
        // bottom is where the lower ring starts; each k joins columns k−1 and k of both rings. For
        // segments 3, bottom is 4, and k = 1 gives (1, 0, 4) and (5, 1, 4).
        side->AddTriangle(k, k - 1, bottom + k - 1);
        side->AddTriangle(bottom + k, k, bottom + k - 1);
    }
    // Only solid exactly 1 adds the caps, as a second surface.
    if (solid == 1) {
        TSurface* caps = m->AddSurface(nullptr);
        for (int k = 0; k < segments; ++k) {
            const TVec2 r = RingPoint(k, segments, 0.5f);
            // The ring radius is 0.5, so u and v fall within 0.25 to 0.75.
            const float u = r.x / 2 + 0.5f, v = r.y / 2 + 0.5f;
            Add(caps, {r.x, 0.5f, r.y}, {0, 1, 0}, u, v);
            // Top and bottom vertices alternate: ring point k is vertex 2k on the top cap and 2k +
            // 1 on the bottom cap.
            Add(caps, {r.x, -0.5f, r.y}, {0, -1, 0}, u, v);
        }
        for (int k = 2; k < segments; ++k) {
            // Each cap is a fan from ring point 0. The bottom one lists its corners in reverse
            // order, so it faces the other way. Segments 3 gives (0, 2, 4) and (5, 3, 1).
            caps->AddTriangle(0, 2 * (k - 1), 2 * k);
            caps->AddTriangle(2 * k + 1, 2 * (k - 1) + 1, 1);
        }
    }
    return Finish(m);
}

TMesh* CreateCone(int segments, int solid, TEntity* parent) {
    if (segments < 3 || segments > 100) return nullptr;
    TMesh* m = CreateMesh(parent);
    TSurface* side = m->AddSurface(nullptr);
    auto base = [&](int k) {
        const TVec2 r = RingPoint(k, segments, 1);
        return TVec3{r.x, -1, r.y};
    };
    // Every side triangle gets its own apex vertex, whose u lies at the middle of its column.
    auto apex = [&](int k) { return Add(side, {0, 1, 0}, {}, 1.f - (k + 0.5f) / segments, 0); };
    auto rim = [&](int k) {
        return Add(side, base(k), {}, 1.f - static_cast<float>(k) / segments, 1);
    };
    // Rim vertices are shared: each step adds rim k+1 and then reuses it as the previous vertex
    // for the next triangle.
    int top = apex(0), previous = rim(0);
    for (int k = 0; k < segments; ++k) {
        if (k > 0) top = apex(k);
        const int next = rim(k + 1);
        side->AddTriangle(next, top, previous);
        previous = next;
    }
    if (solid == 1) {
        TSurface* cap = m->AddSurface(nullptr);
        for (int k = 0; k <= segments; ++k) {
            const TVec3 p = base(k);
            // The base radius is 1, so the cap's u and v span 0 to 1.
            Add(cap, p, {0, -1, 0}, p.x / 2 + 0.5f, p.z / 2 + 0.5f);
        }
        for (int k = 2; k <= segments; ++k)
            cap->AddTriangle(k, k - 1, 0);
    }
    // The side vertices were added with zero normals; UpdateNormals fills them in from the
    // geometry before Finish.
    m->UpdateNormals(1);
    return Finish(m);
}

} // namespace vantor
