// Smooth normals and per-vertex tangent frames.
#include "geometry/surface.h"

#include "runtime/log.h"

#include <map>
#include <tuple>
#include <vector>

namespace vantor {

namespace {

// A strict weak order: x first, then y, then z.
struct TVec3Less {
    bool operator()(const TVec3& a, const TVec3& b) const {
        return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
    }
};

} // namespace

// A nonzero flag keys sums by position, so vertices sharing a position get one smoothed normal
// across seams; flag 0 keys by vertex index.
void TSurface::UpdateNormals(int flag) {
    const int n = CountVertices();
    auto key = [&](int i) {
        // Indices up to 65535 are exact in a float, so index keys never collide.
        const float f = static_cast<float>(i);
        return flag ? GetVertexPosition(i) : TVec3{f, f, f};
    };
    std::map<TVec3, TVec3, TVec3Less> sums;
    for (int t = 0, count = CountTriangles(); t < count; ++t) {
        const int a = TriangleVertex(t, 0), b = TriangleVertex(t, 1), c = TriangleVertex(t, 2);
        // Triangles naming a vertex past the vertex count are skipped.
        if (a >= n || b >= n || c >= n) continue;
        const TVec3 pa = GetVertexPosition(a), pb = GetVertexPosition(b), pc = GetVertexPosition(c);
        // Unnormalised: larger faces weigh more.
        const TVec3 face = pb.Minus(pa).Cross(pc.Minus(pb));
        for (int i : {a, b, c}) {
            TVec3& sum = sums[key(i)];
            sum = sum.Plus(face);
        }
    }
    // Each sum is normalised once all triangles have been added.
    for (auto& entry : sums)
        entry.second = entry.second.Normalize();
    for (int i = 0; i < n; ++i)
        if (auto it = sums.find(key(i)); it != sums.end()) SetVertexNormal(i, it->second);
}

// Needs both an index array and the first texcoord set. The banks are made and sized before the
// count check, so on a mismatch they stay at their new size but receive no values.
void TSurface::UpdateTangentsAndBinormals() {
    if (!indicearray || !texcoordarray[0]) return;
    Unlock();
    const int n = CountVertices();
    for (int a : {ATTRIB_TANGENT, ATTRIB_BINORMAL}) {
        TVertexArray& arr = MakeArray(a);
        arr.Resize(n);
        arr.Empty();
    }
    if (texcoordarray[0]->Count() != n) {
        AppLog("Mesh error in surface tangent/binormal calculation.", LOG_WARNING);
        return;
    }
    // The first triangle that gives a valid frame sets a vertex's tangent and binormal; later
    // triangles do not average into it.
    std::vector<char> done(n, 0);
    int errors = 0;
    for (int t = 0, count = CountTriangles(); t < count; ++t) {
        const int a = TriangleVertex(t, 0), b = TriangleVertex(t, 1), c = TriangleVertex(t, 2);
        // Triangles with a repeated corner are counted as errors and reported once at the end.
        if (a == b || b == c || a == c) {
            ++errors;
            continue;
        }
        if (a >= n || b >= n || c >= n || (done[a] && done[b] && done[c])) continue;
        const TVec2 ua = GetVertexTexCoords(a), ub = GetVertexTexCoords(b),
                    uc = GetVertexTexCoords(c);
        const float du1 = ub.x - ua.x, dv1 = ub.y - ua.y, du2 = uc.x - ua.x, dv2 = uc.y - ua.y;
        const TVec3 pa = GetVertexPosition(a);
        const TVec3 e1 = GetVertexPosition(b).Minus(pa), e2 = GetVertexPosition(c).Minus(pa);
        // Inverse of the UV determinant; a zero determinant gives infinity and is skipped on the
        // next line.
        const float r = 1 / (du1 * dv2 - du2 * dv1);
        if (!(r != 0) || !std::isfinite(r)) continue;
        // Only the sign of r matters, since both vectors are normalised; it flips the frame for
        // mirrored UVs. With du1=1, dv1=0, du2=0, dv2=1 the tangent follows e1 and the binormal
        // follows e2.
        const float s = r < 0 ? -1.f : 1.f;
        const TVec3 tangent = e1.Scale(dv2).Minus(e2.Scale(dv1)).Scale(s).Normalize();
        const TVec3 binormal = e2.Scale(du1).Minus(e1.Scale(du2)).Scale(s).Normalize();
        if (tangent.IsNull() || binormal.IsNull()) continue;
        for (int i : {a, b, c}) {
            if (done[i]) continue;
            done[i] = 1;
            SetVertexTangent(i, tangent);
            SetVertexBinormal(i, binormal);
        }
    }
    if (errors)
        AppLog(std::to_string(errors) + " mesh errors in surface tangent/binormal calculation.",
               LOG_WARNING);
}

} // namespace vantor
