// Moving, mirroring, mapping and merging the geometry of a surface.
#include "geometry/surface.h"

#include <utility>

namespace vantor {

namespace {

// Calls f(i, v) for each vertex's value of one attribute and writes back
// what it returns.
template <class F> void MapVectors(TSurface& s, int attribute, F&& f) {
    // A missing bank leaves the surface unchanged.
    if (!s.Array(attribute)) return;
    for (int i = 0, n = s.CountVertices(); i < n; ++i) {
        // Any attribute other than position, normal or tangent is read and written as the
        // binormal.
        const TVec3 v = attribute == ATTRIB_POSITION  ? s.GetVertexPosition(i)
                        : attribute == ATTRIB_NORMAL  ? s.GetVertexNormal(i)
                        : attribute == ATTRIB_TANGENT ? s.GetVertexTangent(i)
                                                      : s.GetVertexBinormal(i);
        const TVec3 w = f(v);
        switch (attribute) {
        case ATTRIB_POSITION:
            s.VertexPosition(i, w.x, w.y, w.z);
            break;
        case ATTRIB_NORMAL:
            s.SetVertexNormal(i, w);
            break;
        case ATTRIB_TANGENT:
            s.SetVertexTangent(i, w);
            break;
        default:
            s.SetVertexBinormal(i, w);
        }
    }
}

} // namespace

// Normals are inverted, then each triangle's winding is reversed by swapping its first and third
// index: (0,1,2) becomes (2,1,0). Unlocking first drops the GPU copies being edited.
void TSurface::Flip() {
    if (normalarray) normalarray->Unlock();
    MapVectors(*this, ATTRIB_NORMAL, [](const TVec3& n) { return n.Inverse(); });
    if (!indicearray) return;
    indicearray->Unlock();
    for (int t = 0, n = CountTriangles(); t < n; ++t) {
        const int a = indicearray->Get(3 * t), c = indicearray->Get(3 * t + 2);
        indicearray->Set(3 * t, c);
        indicearray->Set(3 * t + 2, a);
    }
}

// The box is shifted by the same offset, centre included, instead of being recomputed from the
// vertices.
void TSurface::Translate(const float* v) {
    const TVec3 d{v[0], v[1], v[2]};
    MapVectors(*this, ATTRIB_POSITION, [&](const TVec3& p) { return p.Plus(d); });
    aabb.x0 += d.x, aabb.y0 += d.y, aabb.z0 += d.z;
    aabb.x1 += d.x, aabb.y1 += d.y, aabb.z1 += d.z;
    aabb.cx += d.x, aabb.cy += d.y, aabb.cz += d.z;
}

// Box corners are scaled and re-sorted: x range -1 to 2 scaled by -2 gives 2 and -4, so the new
// range is -4 to 2; Update then refreshes the derived fields.
void TSurface::Scale(const float* v) {
    const TVec3 s{v[0], v[1], v[2]};
    MapVectors(*this, ATTRIB_POSITION, [&](const TVec3& p) { return p.Times(s); });
    // A negative factor swaps the corners.
    const TVec3 lo = aabb.MinExtent().Times(s), hi = aabb.MaxExtent().Times(s);
    aabb.x0 = std::min(lo.x, hi.x), aabb.x1 = std::max(lo.x, hi.x);
    aabb.y0 = std::min(lo.y, hi.y), aabb.y1 = std::max(lo.y, hi.y);
    aabb.z0 = std::min(lo.z, hi.z), aabb.z1 = std::max(lo.z, hi.z);
    aabb.Update();
}

// Euler angles become a quaternion and then a matrix; positions and normals are rotated without
// translation, while tangents, binormals and the box are left as they were.
void TSurface::Rotate(const float* euler) {
    TVec3 e{euler[0], euler[1], euler[2]};
    const TMat4 m = TMat4::FromRotation(e.ToQuat());
    MapVectors(*this, ATTRIB_POSITION, [&](const TVec3& p) { return m.TimesVector(p); });
    MapVectors(*this, ATTRIB_NORMAL, [&](const TVec3& n) { return m.TimesVector(n); });
}

// Only positions are transformed; normals and the box keep their old values.
void TSurface::TForm(const TMat4& m) {
    MapVectors(*this, ATTRIB_POSITION, [&](const TVec3& p) { return m.TimesPoint(p); });
}

TVec3 TSurface::TriangleNormal(const float* v, TVec3* out) {
    const TVec3 a{v[0], v[1], v[2]}, b{v[3], v[4], v[5]}, c{v[6], v[7], v[8]};
    // Unnormalised cross of (b-a) and (c-b): a=(0,0,0), b=(1,0,0), c=(1,1,0) gives (0,0,1).
    const TVec3 n = b.Minus(a).Cross(c.Minus(b)).Normalize();
    if (out) *out = n;
    return n;
}

// Vertices are taken as consecutive triples, so an indexed surface maps by vertex order and any
// last one or two vertices keep their coordinates.
void TSurface::BoxMap(const TVec2& scale, const TVec3& offset) {
    for (int t = 0, n = CountVertices() / 3; t < n; ++t) {
        float corners[9];
        for (int k = 0; k < 3; ++k) {
            const TVec3 p = GetVertexPosition(3 * t + k);
            corners[3 * k] = p.x, corners[3 * k + 1] = p.y, corners[3 * k + 2] = p.z;
        }
        const int axis = TriangleNormal(corners).GetMainAxis();
        for (int k = 0; k < 3; ++k) {
            const TVec3 q = GetVertexPosition(3 * t + k).Plus(offset);
            // Axis 1 projects onto zy, axis 2 onto xz and any other onto xy, so each triangle is
            // mapped on the plane most facing its normal.
            const TVec2 plane = axis == 1 ? q.zy() : axis == 2 ? q.xz() : q.xy();
            // Dividing by scale means a scale of 2 stretches the texture over twice the distance.
            VertexTexCoords(3 * t + k, plane.x / scale.x, plane.y / scale.y, 0);
        }
    }
}

int TSurface::Add(TSurface* dst, const TMat4* matrix) const {
    // Returns 0 for no destination, for itself, or when the merged vertex count would pass 65535.
    if (!dst || dst == this) return 0;
    const int n = CountVertices();
    if (n + dst->CountVertices() > kMaxSurfaceVertices) return 0;
    // The destination's old vertex count is the offset added to every copied index.
    const int h = dst->CountVertices();
    dst->Unlock();
    // An empty destination takes this box as is; otherwise the two boxes are merged.
    if (h > 0) {
        dst->aabb.Add(aabb);
        dst->aabb.Update();
    } else {
        dst->aabb = aabb;
    }
    const TAABB box = dst->aabb;
    auto direction = [&](const TVec3& v) { return matrix ? matrix->TimesVector(v) : v; };
    for (int i = 0; i < n; ++i) {
        const TVec3 p = matrix ? matrix->TimesPoint(GetVertexPosition(i)) : GetVertexPosition(i);
        const TVec3 nv = direction(GetVertexNormal(i));
        const TVec2 t0 = GetVertexTexCoords(i, 0), t1 = GetVertexTexCoords(i, 1);
        const int j = dst->AddVertex2(p.x, p.y, p.z, nv.x, nv.y, nv.z, t0.x, t0.y, t1.x, t1.y,
                                      VertexRed(i), VertexGreen(i), VertexBlue(i), VertexAlpha(i));
        // The destination gets binormal and tangent banks only when this surface has them.
        if (binormalarray) {
            dst->MakeArray(ATTRIB_BINORMAL);
            dst->SetVertexBinormal(j, direction(GetVertexBinormal(i)));
        }
        if (tangentarray) {
            dst->MakeArray(ATTRIB_TANGENT);
            dst->SetVertexTangent(j, direction(GetVertexTangent(i)));
        }
    }
    // The vertex adds widened the box point by point; keep the merged one.
    dst->aabb = box;
    // With a matrix the saved box no longer matches the moved vertices, so it is rebuilt.
    if (matrix) dst->UpdateAABB();
    for (int i = 0, m = CountIndices(); i < m; ++i)
        dst->AddIndice(h + IndiceVertex(i));
    return 1;
}

} // namespace vantor
