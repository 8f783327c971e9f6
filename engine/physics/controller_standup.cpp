// The stand-up test: the standing cylinder, slightly thinner so that walls
// beside the controller do not count, tried where the controller stands.
#include "physics/controller.h"

#include "physics/bullet_body.h"
#include "physics/bullet_shape.h"
#include "physics/bullet_world.h"
#include "scene/world.h"

#include <vector>

namespace vantor {

namespace {

constexpr float kTestRadius = 0.98f;
constexpr float kTestReach = 0.5f;

// Overlaps of the test object reaching at least minY.
struct HitAbove final : btCollisionWorld::ContactResultCallback {
    explicit HitAbove(float minY) : minY(minY) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Near points come too: only overlaps count.
        if (cp.m_distance1 < 0 &&
            (cp.getPositionWorldOnA().y() >= minY || cp.getPositionWorldOnB().y() >= minY))
            hit = true;
        return 0;
    }
    float minY;
    bool hit = false;
};

} // namespace

bool TController::StandUpBlocked() {
    if (!newtonBody || !world || !world->Physics()) return false;
    if (!standtest_) standtest_ = StandingCylinder(radius * kTestRadius, height);
    TPhysicsWorld& physics = *world->Physics();
    const TMat4 at = newtonBody->NextMatrix();
    // Never added to the world: only asked for its overlaps.
    btCollisionObject test;
    test.setCollisionShape(standtest_->Internal().root);
    test.setWorldTransform(ToBullet(at));
    btVector3 lo, hi;
    test.getCollisionShape()->getAabb(test.getWorldTransform(), lo, hi);
    const std::vector<Ref<TBody>> near = NearBodies(Grown(ToAABB(lo, hi), kTestReach));
    HitAbove above(at.Translation().y + crouchheight);
    for (const Ref<TBody>& other : near) {
        if (!other->newtonBody) continue;
        physics.Internal().world.contactPairTest(&test, &other->newtonBody->Internal().rigid,
                                                 above);
        if (above.hit) return true;
    }
    return false;
}

} // namespace vantor
