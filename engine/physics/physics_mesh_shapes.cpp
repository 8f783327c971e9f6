// Shapes built from point and triangle data, which is checked first.
#include "physics/physics_shape.h"

#include "physics/bullet_convert.h"
#include "physics/bullet_shape.h"

#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace vantor {

namespace {

bool Finite(const TVec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool AllFinite(std::span<const TVec3> points) {
    return std::all_of(points.begin(), points.end(), Finite);
}

} // namespace

Ref<TPhysicsShape> TPhysicsShape::CreateConvexHull(std::span<const TVec3> points) {
    // Fewer than four points cannot enclose a volume. Counts above INT_MAX are refused because
    // Bullet counts in int, and so are non-finite points.
    if (points.size() < 4 || points.size() > INT_MAX || !AllFinite(points)) return nullptr;
    btConvexHullComputer hull;
    // Points are read at a stride of sizeof(TVec3), with no shrink.
    hull.compute(points.data()->Pointer(), sizeof(TVec3), static_cast<int>(points.size()), 0, 0);
    // Flat or degenerate clouds give fewer faces than a tetrahedron.
    if (hull.faces.size() < 4) return nullptr;
    auto shape = std::make_unique<btConvexHullShape>();
    // Only the hull's vertices are added, so interior points drop out. The box is skipped per
    // point and computed once below.
    for (int i = 0; i < hull.vertices.size(); ++i)
        shape->addPoint(hull.vertices[i], false);
    // Hulls grow by their margin, as cones do.
    shape->setMargin(kThinMargin);
    shape->recalcLocalAabb();
    auto impl = std::make_unique<Impl>();
    // The hull is both the root and the convex shape used for convex casts.
    impl->root = impl->convex = shape.get();
    impl->parts.push_back(std::move(shape));
    return Ref(new TPhysicsShape(std::move(impl)));
}

Ref<TPhysicsShape> TPhysicsShape::CreateTriangleMesh(std::span<const TVec3> vertices,
                                                     std::span<const std::uint32_t> indices) {
    // Indices must form whole triangles, and every count must fit in an int.
    if (indices.empty() || indices.size() % 3 != 0 || indices.size() > INT_MAX ||
        vertices.size() > INT_MAX || !AllFinite(vertices))
        return nullptr;
    // Every index must name an existing vertex.
    const bool inrange = std::all_of(indices.begin(), indices.end(),
                                     [&](std::uint32_t i) { return i < vertices.size(); });
    if (!inrange) return nullptr;

    auto impl = std::make_unique<Impl>();
    // Vertices and indices are copied into the shape's own storage, which the Bullet mesh points
    // into. The caller's spans need not outlive the shape.
    for (const TVec3& v : vertices)
        impl->vertices.insert(impl->vertices.end(), {v.x, v.y, v.z});
    impl->indices.assign(indices.begin(), indices.end());
    impl->mesh = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(indices.size() / 3), impl->indices.data(), 3 * sizeof(int),
        static_cast<int>(vertices.size()), impl->vertices.data(), 3 * sizeof(btScalar));
    // The true flag asks Bullet for a quantized bounding-volume tree.
    auto shape = std::make_unique<btBvhTriangleMeshShape>(impl->mesh.get(), true);
    impl->tree = true;
    impl->root = shape.get();
    impl->parts.push_back(std::move(shape));
    return Ref(new TPhysicsShape(std::move(impl)));
}

// An empty tree: a static shape that collides with nothing.
Ref<TPhysicsShape> TPhysicsShape::CreateEmptyTree() {
    auto impl = std::make_unique<Impl>();
    auto shape = std::make_unique<btEmptyShape>();
    impl->tree = true;
    impl->root = shape.get();
    impl->parts.push_back(std::move(shape));
    return Ref(new TPhysicsShape(std::move(impl)));
}

} // namespace vantor
