/*
 * Builds and tests convex solids made of vertices, planar faces and the edges between them.
 * AddFace fits each face's plane and links every edge to the faces that share it. The transforms
 * move the vertices, then re-fit the box and every face plane. The tests rest on IntersectsPoint,
 * where a point is inside when it lies on or behind every face plane. IntersectsRay,
 * IntersectsSolid and IntersectsAABB combine that with box and segment checks.
 */
#include "scene/solid.h"

#include "runtime/error.h"
#include "scene/segment.h"

#include <algorithm>

namespace vantor {

namespace {

// How far in front of a plane a vertex may lie and still count as on it.
constexpr float kFaceTolerance = 0.001f;
// Rounding room for a crossing point that lies on a neighbouring face.
constexpr float kCrossingTolerance = 1e-4f;

} // namespace

bool TFace::ContainsVertex(int index) const {
    return std::find(indices.begin(), indices.end(), index) != indices.end();
}

void TFace::Invert() {
    TPlane::Invert();
    std::reverse(indices.begin(), indices.end());
}

void TFace::Update(const TSolid& solid) {
    const std::vector<TVec3>& v = solid.vertex;
    static_cast<TPlane&>(*this) = TPlane::FromTriangle(v[indices[0]], v[indices[1]], v[indices[2]]);
    for (int n = 0; n < static_cast<int>(v.size()); ++n) {
        if (ContainsVertex(n)) continue;
        // Any other vertex more than kFaceTolerance in front means the normal points inward, so
        // the face flips; one such vertex decides.
        if (DistanceToPoint(v[n]) > kFaceTolerance) {
            Invert();
            return;
        }
    }
}

int TSolid::AddVertex(float x, float y, float z) {
    vertex.push_back({x, y, z});
    // The first vertex resets the box, and later ones widen it.
    aabb.Enclose(vertex.back(), vertex.size() == 1);
    aabb.Update();
    return static_cast<int>(vertex.size()) - 1;
}

void TSolid::SetVertex(int index, float x, float y, float z, int update) {
    if (index < 0 || index >= static_cast<int>(vertex.size())) return;
    vertex[index] = {x, y, z};
    // The box is rebuilt from every vertex, since the moved vertex may have set a bound.
    UpdateAABB();
    if (!update) return;
    for (TFace& f : face)
        if (f.ContainsVertex(index)) f.Update(*this);
}

void TSolid::Translate(float x, float y, float z) {
    for (TVec3& v : vertex)
        v = v.Plus({x, y, z});
    Update();
}

void TSolid::Rotate(float pitch, float yaw, float roll) {
    const TMat4 m = TMat4::FromYawPitchRoll(yaw, pitch, roll);
    for (TVec3& v : vertex)
        v = m.TimesPoint(v);
    Update();
}

void TSolid::Scale(float x, float y, float z) {
    for (TVec3& v : vertex)
        v = v.Times({x, y, z});
    Update();
}

void TSolid::Update() {
    UpdateAABB();
    UpdateFaces();
}

void TSolid::UpdateFaces() {
    for (TFace& f : face)
        f.Update(*this);
}

void TSolid::UpdateAABB() {
    aabb = TAABB();
    for (size_t n = 0; n < vertex.size(); ++n)
        aabb.Enclose(vertex[n], n == 0);
    aabb.Update();
}

TFace* TSolid::AddFace(const std::vector<int>& indices) {
    if (indices.size() < 3) return nullptr;
    for (int i : indices)
        if (i < 0 || i >= static_cast<int>(vertex.size())) return nullptr;
    const int index = static_cast<int>(face.size());
    face.push_back(TFace());
    face.back().indices = indices;
    face.back().Update(*this);
    const size_t count = indices.size();
    for (size_t n = 0; n < count; ++n) {
        const int a = indices[n], b = indices[(n + 1) % count];
        // An edge met again belongs to this face too.
        if (const int found = FindEdge(a, b); found >= 0) {
            TSolidEdge& e = solidedge[found];
            if (e.face1 < 0 && e.face0 != index) e.face1 = index;
            continue;
        }
        TSolidEdge e;
        e.a = a, e.b = b, e.face0 = index;
        // face1 becomes the first earlier face that holds both endpoints.
        for (int f = 0; f < index; ++f)
            if (face[f].ContainsVertex(a) && face[f].ContainsVertex(b)) {
                e.face1 = f;
                break;
            }
        solidedge.push_back(e);
    }
    return &face.back();
}

int TSolid::FindEdge(int a, int b) const {
    for (size_t n = 0; n < solidedge.size(); ++n) {
        const TSolidEdge& e = solidedge[n];
        if ((e.a == a && e.b == b) || (e.a == b && e.b == a)) return static_cast<int>(n);
    }
    return -1;
}

bool TSolid::IntersectsPoint(const TVec3& p, float r) const {
    for (const TFace& f : face)
        if (f.DistanceToPoint(p) > r) return false;
    return true;
}

bool TSolid::CrossesFace(const TVec3& p0, const TVec3& p1) const {
    for (size_t n = 0; n < face.size(); ++n) {
        TVec3 hit;
        if (!face[n].IntersectsRay(p0, p1, &hit)) continue;
        bool inside = true;
        for (size_t m = 0; inside && m < face.size(); ++m)
            inside = m == n || face[m].DistanceToPoint(hit) <= kCrossingTolerance;
        if (inside) return true;
    }
    return false;
}

bool TSolid::IntersectsRay(const TVec3& p0, const TVec3& p1) const {
    if (!aabb.IntersectsRay(p0, p1)) return false;
    // An endpoint inside is enough; otherwise the segment must pass through a face's polygon.
    if (IntersectsPoint(p0) || IntersectsPoint(p1)) return true;
    return CrossesFace(p0, p1);
}

bool TSolid::ContainsAABB(const TAABB& box) const {
    // A convex solid holds the box exactly when it holds all eight corners.
    for (int n = 0; n < 8; ++n)
        if (!IntersectsPoint(box.Corner(n))) return false;
    return true;
}

bool TSolid::IntersectsSolid(const TSolid& s) const {
    if (!aabb.IntersectsAABB(s.aabb)) return false;
    // The vertex tests catch one solid poking a corner into the other; the edge tests catch
    // crossings where no vertex is inside.
    for (const TVec3& v : vertex)
        if (s.IntersectsPoint(v)) return true;
    for (const TVec3& v : s.vertex)
        if (IntersectsPoint(v)) return true;
    for (const TSolidEdge& e : solidedge)
        if (s.IntersectsRay(vertex[e.a], vertex[e.b])) return true;
    for (const TSolidEdge& e : s.solidedge)
        if (IntersectsRay(s.vertex[e.a], s.vertex[e.b])) return true;
    return false;
}

bool TSolid::IntersectsAABB(const TAABB& box) const {
    if (!aabb.IntersectsAABB(box)) return false;
    for (int n = 0; n < 8; ++n)
        if (IntersectsPoint(box.Corner(n))) return true;
    for (const TVec3& v : vertex)
        if (box.IntersectsPoint(v)) return true;
    // The twelve box edges join corners that differ in one bit.
    for (int n = 0; n < 8; ++n)
        for (int bit = 1; bit < 8; bit <<= 1)
            if (!(n & bit) && IntersectsRay(box.Corner(n), box.Corner(n | bit))) return true;
    for (const TSolidEdge& e : solidedge)
        if (SegmentMeetsBox(box, vertex[e.a], vertex[e.b])) return true;
    return false;
}

void TSolid::Check() const {
    const TVec3 centre = aabb.Center();
    for (const TFace& f : face)
        if (f.DistanceToPoint(centre) > 0) RuntimeError("Bad solid");
}

} // namespace vantor
