// The world queries: ray cast, convex cast, box query and pair contacts.
#include "physics/bullet_body.h"
#include "physics/bullet_shape.h"
#include "physics/bullet_world.h"
#include "physics/physics_shape.h"

#include <algorithm>

namespace vantor {

namespace {

// An empty filter accepts every object. Otherwise the proxy's collision object is mapped back to
// its engine body, and objects with no body are rejected, so the filter is never handed a null
// body.
bool Passes(const TBodyFilter& filter, const btBroadphaseProxy* proxy) {
    if (!filter) return true;
    const TPhysicsBody* body =
        TBulletBridge::BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return body && filter(*body);
}

// A zero-length normal becomes the zero vector rather than being normalized by a zero length.
TVec3 UnitNormal(const btVector3& n) {
    return n.length2() > 0 ? ToVec3(n.normalized()) : TVec3{};
}

// The library's own group and mask test runs first, and the caller's body filter runs only on
// proxies that pass it; both run before any exact shape test.
struct ClosestRay final : btCollisionWorld::ClosestRayResultCallback {
    ClosestRay(const btVector3& from, const btVector3& to, const TBodyFilter& filter)
        : ClosestRayResultCallback(from, to), filter(filter) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ClosestRayResultCallback::needsCollision(proxy) && Passes(filter, proxy);
    }
    const TBodyFilter& filter;
};

// Keeps every hit instead of narrowing the sweep to the closest one.
struct AllConvexHits final : btCollisionWorld::ConvexResultCallback {
    explicit AllConvexHits(const TBodyFilter& filter) : filter(filter) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ConvexResultCallback::needsCollision(proxy) && Passes(filter, proxy);
    }
    // Normals reported in the hit object's local frame are rotated by that object's basis into
    // world space, so every stored normal is in world space.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool worldNormal) override {
        const btVector3 n = worldNormal ? r.m_hitNormalLocal
                                        : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                              r.m_hitNormalLocal;
        // Hits are appended in whatever order the library reports them; ConvexCast sorts them by
        // fraction afterwards.
        hits.push_back({TBulletBridge::BodyOf(r.m_hitCollisionObject), ToVec3(r.m_hitPointLocal),
                        UnitNormal(n), r.m_hitFraction});
        // m_closestHitFraction starts at 1 in the library's callback and is never lowered here, so
        // later hits anywhere along the sweep are still reported.
        return m_closestHitFraction;
    }
    const TBodyFilter& filter;
    std::vector<TPhysicsHit> hits;
};

// Collects every object whose padded broadphase box overlaps the query box; returning true keeps
// the walk going.
struct BoxCollector final : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        objects.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    std::vector<btCollisionObject*> objects;
};

struct PairPoints final : btCollisionWorld::ContactResultCallback {
    PairPoints(const btCollisionObject* first, int max) : first(first), max(max) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Points with positive distance are separate rather than overlapping and are skipped. Once
        // max points are stored, further points are dropped.
        if (cp.getDistance() > 0 || static_cast<int>(points.size()) >= max) return 0;
        // The library's normal points from its second object to its first.
        const bool swapped = w0->getCollisionObject() != first;
        const btVector3 n = swapped ? -cp.m_normalWorldOnB : cp.m_normalWorldOnB;
        const btVector3& p = swapped ? cp.getPositionWorldOnA() : cp.getPositionWorldOnB();
        // Distance is at most zero here, so negating it gives a positive depth; for example, a
        // distance of -0.02 is stored as a penetration of 0.02.
        points.push_back({ToVec3(p), ToVec3(n), -cp.getDistance()});
        return 0;
    }
    const btCollisionObject* first;
    int max;
    std::vector<TCollidePoint> points;
};

} // namespace

// A zero-length ray returns false without a query. The hit pointer may be null when only a yes or
// no answer is needed.
bool TPhysicsWorld::RayCast(const TVec3& p0, const TVec3& p1, TPhysicsHit* hit,
                            const TBodyFilter& filter) const {
    if (p0 == p1) return false;
    ClosestRay ray(ToBullet(p0), ToBullet(p1), filter);
    impl_->world.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
    if (!ray.hasHit()) return false;
    if (hit)
        *hit = {TBulletBridge::BodyOf(ray.m_collisionObject), ToVec3(ray.m_hitPointWorld),
                UnitNormal(ray.m_hitNormalWorld), ray.m_closestHitFraction};
    return true;
}

// Only the shape's translation moves during the sweep; the start rotation is kept. A shape built
// with an offset is swept from its child's placed position. For example, with start at the origin,
// target (0,0,5) and offset (0,1,0), the sweep runs from (0,1,0) to (0,1,5).
std::vector<TPhysicsHit> TPhysicsWorld::ConvexCast(const TPhysicsShape& shape, const TMat4& start,
                                                   const TVec3& target, int maxhits,
                                                   const TBodyFilter& filter) const {
    const TPhysicsShape::Impl& s = shape.Internal();
    // Returns empty for a non-convex shape, for maxhits of zero or less, or when the start
    // position already equals the target.
    if (!s.convex || maxhits <= 0 || start.Translation() == target) return {};
    const btTransform from = ToBullet(start) * s.convexoffset;
    btTransform to = from;
    to.setOrigin(from.getOrigin() + ToBullet(target.Minus(start.Translation())));
    AllConvexHits sweep(filter);
    impl_->world.convexSweepTest(s.convex, from, to, sweep);
    // stable_sort keeps the library's order among hits with equal fractions, and the later
    // truncation then keeps the maxhits nearest hits.
    std::stable_sort(
        sweep.hits.begin(), sweep.hits.end(),
        [](const TPhysicsHit& a, const TPhysicsHit& b) { return a.fraction < b.fraction; });
    if (sweep.hits.size() > static_cast<std::size_t>(maxhits)) sweep.hits.resize(maxhits);
    return std::move(sweep.hits);
}

void TPhysicsWorld::ForEachBodyInAABB(const TAABB& box,
                                      const std::function<void(TPhysicsBody&)>& fn) const {
    const btVector3 lo(box.x0, box.y0, box.z0), hi(box.x1, box.y1, box.z1);
    BoxCollector found;
    impl_->broadphase.aabbTest(lo, hi, found);
    // The broadphase keeps padded boxes; callbacks may add or free bodies,
    // so the exact test runs first and the calls afterwards.
    std::vector<TPhysicsBody*> bodies;
    for (btCollisionObject* object : found.objects) {
        btVector3 olo, ohi;
        object->getCollisionShape()->getAabb(object->getWorldTransform(), olo, ohi);
        TPhysicsBody* body = TBulletBridge::BodyOf(object);
        // The exact test uses each shape's own box at its current transform. Objects with no
        // engine body are skipped.
        if (body && TestAabbAgainstAabb2(lo, hi, olo, ohi)) bodies.push_back(body);
    }
    for (TPhysicsBody* body : bodies)
        fn(*body);
}

// a's rigid body is passed as the pair's first object so that PairPoints can tell which way round
// the library reports the pair. If maxpoints is zero or less, no test runs and the result is
// empty.
std::vector<TCollidePoint> TPhysicsWorld::Collide(const TPhysicsBody& a, const TPhysicsBody& b,
                                                  int maxpoints) const {
    btRigidBody& ra = a.Internal().rigid;
    PairPoints points(&ra, maxpoints);
    if (maxpoints > 0) impl_->world.contactPairTest(&ra, &b.Internal().rigid, points);
    return std::move(points.points);
}

} // namespace vantor
