// The surface's collision tree: ray casts, triangle extraction and shapes.
#include "geometry/surface.h"

#include "physics/physics_shape.h"
#include "physics/physics_triangle_query.h"

#include <cstdint>
#include <vector>

namespace vantor {

namespace {

// Each vertex position, transformed as a point when a matrix is given, else copied as is.
std::vector<TVec3> Positions(const TSurface& s, const TMat4* matrix) {
    std::vector<TVec3> points(s.CountVertices());
    for (int i = 0; i < s.CountVertices(); ++i)
        points[i] = matrix ? matrix->TimesPoint(s.GetVertexPosition(i)) : s.GetVertexPosition(i);
    return points;
}

// Three entries per triangle, read through IndiceVertex, so the index list is flattened to
// triangles.
std::vector<std::uint32_t> Indices(const TSurface& s) {
    std::vector<std::uint32_t> indices(3 * static_cast<size_t>(s.CountTriangles()));
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<std::uint32_t>(s.IndiceVertex(static_cast<int>(i)));
    return indices;
}

} // namespace

void TSurface::UpdateCollision() {
    // With no triangles the shape becomes null, and RayCast and Extract then return 0.
    updateCollisionNeeded = 0;
    // The shape keeps its own copy of the triangles: the banks may move.
    newtonCollision = CountTriangles() > 0 ? ToShape() : nullptr;
}

Ref<TPhysicsShape> TSurface::ToShape(const TMat4* matrix) const {
    return TPhysicsShape::CreateTriangleMesh(Positions(*this, matrix), Indices(*this));
}

Ref<TPhysicsShape> TSurface::ToHull(const TMat4* matrix) const {
    // Fewer than four vertices cannot span a volume, so no hull is requested.
    if (CountVertices() < 4) return nullptr;
    return TPhysicsShape::CreateConvexHull(Positions(*this, matrix));
}

// The radius and closest arguments are unnamed here and have no effect.
int TSurface::RayCast(const TVec3& p0, const TVec3& p1, TVec3* hitPosition, TVec3* hitNormal, float,
                      int, int* triangle) {
    // The shape is rebuilt lazily on the first query after a change.
    if (updateCollisionNeeded) UpdateCollision();
    TTriangleHit hit;
    if (!newtonCollision || !RayCastTriangleShape(*newtonCollision, p0, p1, &hit)) return 0;
    if (hitPosition) *hitPosition = hit.position;
    if (hitNormal) *hitNormal = hit.normal;
    if (triangle) *triangle = hit.triangle;
    return 1;
}

int TSurface::Extract(const TAABB& box, TSurface* dst, int limit) {
    if (updateCollisionNeeded) UpdateCollision();
    if (!newtonCollision || !dst || dst == this) return 0;
    // A limit of 0 means up to every triangle of this surface.
    if (limit == 0) limit = CountTriangles();
    const auto triangles = TrianglesInBox(*newtonCollision, box, limit);
    int added = 0;
    for (const auto& t : triangles) {
        // Each triangle adds three unindexed vertices; stop before the destination would pass
        // 65535.
        if (dst->CountVertices() + 3 > kMaxSurfaceVertices) break;
        for (const TVec3& p : t)
            dst->AddVertex2(p.x, p.y, p.z);
        ++added;
    }
    // Existing normal and texcoord banks are resized to the new vertex count, and colours are
    // padded with 255.
    const int n = dst->CountVertices();
    for (int a : {ATTRIB_NORMAL, ATTRIB_TEXCOORD0, ATTRIB_TEXCOORD1})
        if (const Ref<TVertexArray>& arr = dst->Array(a)) arr->Resize(n);
    if (dst->colorarray) dst->colorarray->Resize(n, 255);
    // Tangents and binormals are dropped rather than extended to the new vertices.
    dst->tangentarray = nullptr;
    dst->binormalarray = nullptr;
    dst->Unlock();
    return added;
}

} // namespace vantor
