/*
 * Builds a TLevelSurface's flat-shaded mesh: each quad, box face, disc and lathe band adds its own
 * vertices, so quads, boxes and discs share none across their edges. Project gives quads and discs
 * their texture coordinates, mapping a point onto the axis plane its normal faces most. Lathes
 * wrap u around the axis and run v along the profile. ToGmf copies the mesh, adds tangents and
 * strips the skin arrays.
 */
#include "level_mesh.h"

#include <algorithm>
#include <cmath>

namespace datagen {

namespace {

constexpr float kPi = 3.14159265358979f;

// For each face, u x v equals normal, so AddBox's quad a, a+2u, a+2u+2v, a+2v winds with its front
// outwards.
struct TFaceAxes {
    TVec3 normal, u, v; // u x v = normal
};

// The six sides of a box, in the bit order of AddBox's mask.
const TFaceAxes kBoxFaces[6] = {
    {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
    {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
};

TVec2 Sub(const TVec2& a, const TVec2& b) {
    return {a.x - b.x, a.y - b.y};
}

float Dot(const TVec2& a, const TVec2& b) {
    return a.x * b.x + a.y * b.y;
}

} // namespace

// The normal goes into mesh_.normals just before mesh_.AddVertex adds position and uv, keeping the
// arrays index-aligned while every vertex passes through here.
int TLevelSurface::AddVertex(const TVec3& position, const TVec3& normal, const TVec2& uv) {
    mesh_.normals.push_back(normal.Normalize());
    return mesh_.AddVertex(position, uv);
}

void TLevelSurface::AddTriangle(int a, int b, int c) {
    mesh_.AddTriangle(a, b, c);
}

// Uses the normal's dominant axis, ties favouring y, then x. With scale 0.5 and offset (0.25,
// 0.25), floor point (3, 0, 2) maps to (1.75, 1.25). Walls facing x use (z, y), walls facing z use
// (x, y).
TVec2 TLevelSurface::Project(const TVec3& p, const TVec3& n) const {
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    TVec2 uv{p.x, p.y};
    if (ay >= ax && ay >= az)
        uv = {p.x, p.z};
    else if (ax >= az)
        uv = {p.z, p.y};
    return {uv.x * scale_ + offset_.x, uv.y * scale_ + offset_.y};
}

// From the diagonals, so that a quad with two equal corners still has one.
TVec3 TLevelSurface::QuadNormal(const TVec3& a, const TVec3& b, const TVec3& c, const TVec3& d) {
    return c.Minus(a).Cross(d.Minus(b)).Normalize();
}

void TLevelSurface::AddQuadFacing(const TVec3& a, const TVec3& b, const TVec3& c, const TVec3& d,
                                  const TVec3& facing) {
    // A facing perpendicular to the normal keeps the given order; otherwise a, d, c, b reverses
    // the winding and so the normal.
    if (QuadNormal(a, b, c, d).Dot(facing) >= 0)
        AddQuad(a, b, c, d);
    else
        AddQuad(a, d, c, b);
}

void TLevelSurface::AddQuad(const TVec3& a, const TVec3& b, const TVec3& c, const TVec3& d) {
    const TVec3 n = QuadNormal(a, b, c, d);
    // Four new vertices per quad, split into two triangles along the a-c diagonal.
    const int first = mesh_.VertexCount();
    for (const TVec3* p : {&a, &b, &c, &d})
        AddVertex(*p, n, Project(*p, n));
    AddTriangle(first, first + 1, first + 2);
    AddTriangle(first, first + 2, first + 3);
}

void TLevelSurface::AddBox(const TVec3& min, const TVec3& max, int faces) {
    const TVec3 size = max.Minus(min), centre = min.Plus(size.Scale(0.5f));
    for (int f = 0; f < 6; ++f) {
        if (!(faces & (1 << f))) continue;
        const TFaceAxes& axes = kBoxFaces[f];
        // Half extents along the face's own axes, and its offset from the centre.
        const TVec3 u = axes.u.Scale(0.5f * std::fabs(axes.u.Dot(size)));
        const TVec3 v = axes.v.Scale(0.5f * std::fabs(axes.v.Dot(size)));
        const TVec3 mid = centre.Plus(axes.normal.Scale(0.5f * std::fabs(axes.normal.Dot(size))));
        const TVec3 a = mid.Minus(u).Minus(v);
        AddQuad(a, a.Plus(u.Scale(2)), a.Plus(u.Scale(2)).Plus(v.Scale(2)), a.Plus(v.Scale(2)));
    }
}

void TLevelSurface::AddDisc(const TVec3& centre, float radius, int sides) {
    const TVec3 up{0, 1, 0};
    const int middle = AddVertex(centre, up, Project(centre, up));
    for (int k = 0; k < sides; ++k) {
        const float a = 2 * kPi * k / sides;
        const TVec3 p = centre.Plus({radius * std::cos(a), 0, radius * std::sin(a)});
        AddVertex(p, up, Project(p, up));
    }
    for (int k = 0; k < sides; ++k)
        AddTriangle(middle, middle + 1 + (k + 1) % sides, middle + 1 + k);
}

void TLevelSurface::AddLathe(const TVec3& base, const std::vector<TVec2>& profile, int sides,
                             int flutes, float flutedepth) {
    // Fewer than two profile points or three sides adds nothing.
    if (profile.size() < 2 || sides < 3) return;
    float rmax = 0;
    for (const TVec2& p : profile)
        rmax = std::max(rmax, p.x);
    // A whole number of texture repeats around the widest ring, at least one, so the texture meets
    // itself where the rings close: at scale 1, radius 0.29 gives round(1.82) = 2.
    const float urepeat = std::max(1.0f, std::round(2 * kPi * rmax * scale_));
    // Radius factor of the grooves at angle a: concave channels between ridges.
    auto groove = [&](float a) {
        if (flutes <= 0) return 1.0f;
        // Radius factor 1 - flutedepth where cos(flutes * a) = 1, full radius where it is -1; the
        // 0.6 power widens the channels and sharpens the ridges between them.
        const float c = 0.5f + 0.5f * std::cos(flutes * a);
        return 1 - flutedepth * std::pow(c, 0.6f);
    };
    // Segments meeting at a gentler angle than this share their normal.
    const float smooth = std::cos(35 * kPi / 180);
    auto direction = [&](size_t s) { return Sub(profile[s + 1], profile[s]).Normalize(); };
    float v0 = 0;
    for (size_t s = 0; s + 1 < profile.size(); ++s) {
        const TVec2 dir = direction(s);
        const float length = Sub(profile[s + 1], profile[s]).Length();
        // Profile slopes at the band's two ends, smoothed with the neighbours.
        TVec2 ends[2] = {dir, dir};
        for (int e = 0; e < 2; ++e) {
            // For s = 0, s - 1 wraps around, but `exists` then skips its use.
            const size_t other = e == 0 ? s - 1 : s + 1;
            const bool exists = e == 0 ? s > 0 : s + 2 < profile.size();
            if (!exists) continue;
            const TVec2 d = direction(other);
            // The sum of two unit directions bisects them, so neighbouring bands get the same
            // slope at their shared ring and shade smoothly.
            if (Dot(d, dir) > smooth) ends[e] = TVec2{d.x + dir.x, d.y + dir.y}.Normalize();
        }
        const int first = mesh_.VertexCount();
        // k runs to `sides` inclusive: the last pair repeats the first position with u = urepeat
        // instead of 0.
        for (int k = 0; k <= sides; ++k) {
            const float a = 2 * kPi * k / sides, da = 1e-3f;
            for (int e = 0; e < 2; ++e) {
                const TVec2& p = profile[s + e];
                const float r = p.x * groove(a);
                const TVec3 position = base.Plus({r * std::cos(a), p.y, r * std::sin(a)});
                // Normal from the surface's two directions: around and up the profile.
                const float r2 = p.x * groove(a + da);
                // Finite difference over da, so the normals follow the flutes.
                const TVec3 around = TVec3{r2 * std::cos(a + da), 0, r2 * std::sin(a + da)}.Minus(
                    {r * std::cos(a), 0, r * std::sin(a)});
                const TVec3 up{ends[e].x * groove(a) * std::cos(a), ends[e].y,
                               ends[e].x * groove(a) * std::sin(a)};
                TVec3 n = up.Cross(around).Normalize();
                // On the axis `around` is zero; the cap faces down where the profile leaves the
                // axis outwards and up where it returns.
                if (p.x == 0) n = {0, ends[e].x > 0 ? -1.0f : 1.0f, 0};
                // v is the distance along the profile so far, times the scale, so the texture runs
                // on from band to band.
                AddVertex(position, n, {urepeat * k / sides, (v0 + e * length) * scale_});
            }
        }
        for (int k = 0; k < sides; ++k) {
            // Each step k holds a bottom vertex (profile[s]) then a top one (profile[s + 1]).
            const int b0 = first + 2 * k, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
            AddTriangle(b0, t0, t1);
            AddTriangle(b0, t1, b1);
        }
        v0 += length;
    }
}

bool TLevelSurface::ToGmf(vantor::TGmfSurface* out) const {
    // Works on a copy, so ToGmf stays const and mesh_ never receives tangents.
    TShapeMesh mesh = mesh_;
    mesh.ComputeTangents();
    if (mesh.VertexCount() == 0 || !mesh.ToGmf(material_, out)) return false;
    // Static geometry: no bone arrays, so the surface is not drawn skinned.
    std::erase_if(out->arrays, [](const vantor::TGmfVertexArray& a) { return a.kind >= 7; });
    return true;
}

} // namespace datagen
