/*
 * Runs ray casts and box queries straight against a shape's collision root, with no world
 * involved. TriangleMesh picks out only the library's BVH triangle meshes. RayCastRoot places any
 * root in a temporary collision object at the identity transform and runs the library's
 * single-object ray test, recording the triangle index when the hit carries one. TrianglesInBox
 * walks a mesh's triangles that overlap a box and gathers them through a capped collecting
 * callback.
 */
#include "physics/physics_triangle_query.h"

#include "physics/bullet_convert.h"
#include "physics/bullet_shape.h"

#include <BulletCollision/CollisionShapes/btTriangleCallback.h>

namespace vantor {

namespace {

// Only the triangle-mesh shape type qualifies; every other root type gives null.
btBvhTriangleMeshShape* TriangleMesh(const TPhysicsShape& shape) {
    btCollisionShape* root = shape.Internal().root;
    return root && root->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE
               ? static_cast<btBvhTriangleMeshShape*>(root)
               : nullptr;
}

class TBoxCollector : public btTriangleCallback {
  public:
    explicit TBoxCollector(int limit) : limit_(limit) {}
    void processTriangle(btVector3* t, int, int) override {
        // A limit of zero or less means no cap. Once the cap is reached, further triangles are
        // ignored while the library's traversal continues.
        if (limit_ > 0 && static_cast<int>(found.size()) >= limit_) return;
        found.push_back({ToVec3(t[0]), ToVec3(t[1]), ToVec3(t[2])});
    }
    std::vector<std::array<TVec3, 3>> found;

  private:
    int limit_;
};

} // namespace

namespace {

bool RayCastRoot(btCollisionShape* mesh, const TVec3& p0, const TVec3& p1, TTriangleHit* hit) {
    if (!mesh || p0 == p1) return false;
    // The temporary object sits at the identity transform, so the world-space results are in the
    // shape's own space. The shape is only borrowed for the length of the call.
    btCollisionObject object;
    object.setCollisionShape(mesh);
    const btVector3 from = ToBullet(p0), to = ToBullet(p1);
    btTransform start = btTransform::getIdentity(), end = btTransform::getIdentity();
    start.setOrigin(from);
    end.setOrigin(to);
    // rayTestSingle reports the triangle through the local shape info.
    struct TTriangleResult : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        int triangle = -1;
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                                 bool normalInWorldSpace) override {
            // The index stays -1 when the reported hit carries no local shape info.
            if (r.m_localShapeInfo) triangle = r.m_localShapeInfo->m_triangleIndex;
            return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
        }
    } closest(from, to);
    btCollisionWorld::rayTestSingle(start, end, &object, mesh, object.getWorldTransform(), closest);
    if (!closest.hasHit()) return false;
    if (hit) {
        hit->position = ToVec3(closest.m_hitPointWorld);
        hit->normal = ToVec3(closest.m_hitNormalWorld.normalized());
        hit->fraction = closest.m_closestHitFraction;
        hit->triangle = closest.triangle;
    }
    return true;
}

} // namespace

bool RayCastTriangleShape(const TPhysicsShape& shape, const TVec3& p0, const TVec3& p1,
                          TTriangleHit* hit) {
    return RayCastRoot(TriangleMesh(shape), p0, p1, hit);
}

bool RayCastShape(const TPhysicsShape& shape, const TVec3& p0, const TVec3& p1, TTriangleHit* hit) {
    btCollisionShape* root = shape.Internal().root;
    // The empty shape is rejected up front, so it never reaches the library's ray test.
    if (root->getShapeType() == EMPTY_SHAPE_PROXYTYPE) return false;
    return RayCastRoot(root, p0, p1, hit);
}

std::vector<std::array<TVec3, 3>> TrianglesInBox(const TPhysicsShape& shape, const TAABB& box,
                                                 int limit) {
    btBvhTriangleMeshShape* mesh = TriangleMesh(shape);
    if (!mesh) return {};
    TBoxCollector collector(limit);
    mesh->processAllTriangles(&collector, btVector3(box.x0, box.y0, box.z0),
                              btVector3(box.x1, box.y1, box.z1));
    return std::move(collector.found);
}

} // namespace vantor
