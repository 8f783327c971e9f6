// The solid side of shapes: each convex part as a closed triangle soup, made
// once per shape, from which volume, centroid and buoyancy follow.
#include "physics/physics_shape.h"

#include "physics/bullet_convert.h"
#include "physics/bullet_shape.h"
#include "physics/physics_shape_parts.h"

#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vantor {

namespace {

// Support points in enough directions to give round shapes a fine hull.
std::vector<btVector3> SupportCloud(const btConvexShape& shape) {
    if (shape.getShapeType() == CONVEX_HULL_SHAPE_PROXYTYPE) {
        const auto& hull = static_cast<const btConvexHullShape&>(shape);
        // Hull shapes supply their own stored points without sampling; these are unscaled, so the
        // hull's local scaling is not applied here.
        return {hull.getUnscaledPoints(), hull.getUnscaledPoints() + hull.getNumPoints()};
    }
    // There are 13 rings from pole to pole. Each pole is sampled once because of the break, and
    // each of the 11 inner rings is sampled in 24 directions, giving 2 + 264 = 266 support points.
    constexpr int kRings = 12, kSegments = 24;
    std::vector<btVector3> cloud;
    for (int i = 0; i <= kRings; ++i) {
        const float polar = std::numbers::pi_v<float> * float(i) / kRings;
        for (int j = 0; j < kSegments; ++j) {
            const float azimuth = 2 * std::numbers::pi_v<float> * float(j) / kSegments;
            const btVector3 dir(std::sin(polar) * std::cos(azimuth), std::cos(polar),
                                std::sin(polar) * std::sin(azimuth));
            cloud.push_back(shape.localGetSupportingVertex(dir));
            if (i == 0 || i == kRings) break;
        }
    }
    return cloud;
}

// Builds the hull of the point cloud with no shrink and no clamp. Fewer than 4 points, or a failed
// hull, yields an empty part, which CollectParts discards. Every vertex is moved by place into the
// root shape's space.
TConvexPart Triangulate(const btConvexShape& shape, const btTransform& place) {
    const std::vector<btVector3> cloud = SupportCloud(shape);
    TConvexPart part;
    btConvexHullComputer hull;
    if (cloud.size() < 4 ||
        hull.compute(cloud[0].m_floats, sizeof(btVector3), static_cast<int>(cloud.size()), 0, 0) <
            0)
        return part;
    for (int f = 0; f < hull.faces.size(); ++f) {
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
        const btVector3 a = place * hull.vertices[first->getSourceVertex()];
        const btConvexHullComputer::Edge* e = first->getNextEdgeOfFace();
        // Each face is fanned from its first vertex, so a face of k vertices gives k - 2
        // triangles. For example, the quad a,b,c,d gives (a,b,c) and (a,c,d), and the walk stops
        // at the edge d→a, which returns to a.
        while (e->getTargetVertex() != first->getSourceVertex()) {
            part.triangles.push_back(a);
            part.triangles.push_back(place * hull.vertices[e->getSourceVertex()]);
            part.triangles.push_back(place * hull.vertices[e->getTargetVertex()]);
            e = e->getNextEdgeOfFace();
        }
    }
    return part;
}

// Child transforms are multiplied down through nested compounds. A shape that is neither compound
// nor convex adds no part, which is why trees give volume 0.
void CollectParts(const btCollisionShape& shape, const btTransform& place,
                  std::vector<TConvexPart>& parts) {
    if (shape.isCompound()) {
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        for (int i = 0; i < compound.getNumChildShapes(); ++i)
            CollectParts(*compound.getChildShape(i), place * compound.getChildTransform(i), parts);
    } else if (shape.isConvex()) {
        TConvexPart part = Triangulate(static_cast<const btConvexShape&>(shape), place);
        if (!part.triangles.empty()) parts.push_back(std::move(part));
    }
}

} // namespace

TSolidPiece ClipPart(const TConvexPart& part, const btTransform& place, const btVector3& normal,
                     btScalar d, const btVector3& scale) {
    // Tetrahedra from a point on the plane: the cap the plane cuts lies in
    // the plane and adds nothing, so only the clipped faces are summed.
    TSolidPiece piece;
    // The reference is the first vertex, scaled and placed, then projected onto the plane so that
    // it lies in the cut's cap.
    btVector3 reference(0, 0, 0);
    if (!part.triangles.empty()) {
        const btVector3 c = place * (part.triangles[0] * scale);
        reference = c - normal * (normal.dot(c) + d);
    }
    btVector3 moment(0, 0, 0);
    auto tetra = [&](const btVector3& a, const btVector3& b, const btVector3& c) {
        const btScalar v = (a - reference).dot((b - reference).cross(c - reference)) / 6;
        piece.volume += v;
        // A tetrahedron's centroid is the mean of its four corners; weighting it by the signed
        // volume accumulates the first moment.
        moment += (reference + a + b + c) * (v / 4);
    };
    for (size_t t = 0; t + 2 < part.triangles.size(); t += 3) {
        btVector3 in[3], out[4];
        btScalar side[3];
        for (int k = 0; k < 3; ++k) {
            in[k] = place * (part.triangles[t + k] * scale);
            side[k] = normal.dot(in[k]) + d;
        }
        // Sutherland-Hodgman against the plane, keeping side <= 0.
        int n = 0;
        for (int k = 0; k < 3; ++k) {
            const int j = (k + 1) % 3;
            if (side[k] <= 0) out[n++] = in[k];
            if ((side[k] <= 0) != (side[j] <= 0))
                out[n++] = in[k] + (in[j] - in[k]) * (side[k] / (side[k] - side[j]));
        }
        for (int k = 1; k + 1 < n; ++k)
            tetra(out[0], out[k], out[k + 1]);
    }
    // A part that is empty or lies wholly above the plane keeps volume 0 and the default centroid.
    if (piece.volume > 0) piece.centroid = moment / piece.volume;
    return piece;
}

namespace {

// Every part clipped by a plane just above it.
TSolidPiece SumParts(const std::vector<TConvexPart>& parts) {
    TSolidPiece whole;
    btVector3 moment(0, 0, 0);
    for (const TConvexPart& part : parts) {
        btScalar top = -BT_LARGE_FLOAT;
        for (const btVector3& v : part.triangles)
            top = std::max(top, v.y());
        const TSolidPiece p =
            ClipPart(part, btTransform::getIdentity(), btVector3(0, 1, 0), -(top + 1));
        whole.volume += p.volume;
        moment += p.centroid * p.volume;
    }
    if (whole.volume > 0) whole.centroid = moment / whole.volume;
    return whole;
}

} // namespace

const std::vector<TConvexPart>& ConvexParts(const TPhysicsShape& shape) {
    TPhysicsShape::Impl& impl = shape.Internal();
    // The parts and the whole-solid summary are built together on first use and cached in the
    // Impl, which Internal() hands out as non-const even from a const shape.
    if (!impl.convexparts) {
        impl.convexparts = std::make_unique<std::vector<TConvexPart>>();
        CollectParts(*impl.root, btTransform::getIdentity(), *impl.convexparts);
        impl.solid = SumParts(*impl.convexparts);
    }
    return *impl.convexparts;
}

const TSolidPiece& WholeSolid(const TPhysicsShape& shape) {
    // Called only to make sure the cache is filled before solid is read.
    ConvexParts(shape);
    return shape.Internal().solid;
}

float TPhysicsShape::Volume() const {
    return WholeSolid(*this).volume;
}

TVec3 TPhysicsShape::Centroid() const {
    // Rounding leaves symmetric solids a hair off their origin; that must
    // not cost them the frame a true offset needs.
    btVector3 c = WholeSolid(*this).centroid;
    btVector3 lo, hi;
    impl_->root->getAabb(btTransform::getIdentity(), lo, hi);
    // The threshold is 1e-5 of the box diagonal. For a 2×2×2 box the diagonal is about 3.46, so
    // any coordinate under about 3.5e-5 becomes exactly 0.
    const btScalar noise = (hi - lo).length() * 1e-5f;
    for (int i = 0; i < 3; ++i)
        if (std::fabs(c[i]) < noise) c[i] = 0;
    return ToVec3(c);
}

} // namespace vantor
