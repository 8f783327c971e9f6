// The stand-up test: the standing cylinder, slightly thinner so that walls
// beside the controller do not count, tried where the controller stands.
#include "physics/controller.h"

#include "physics/body_internal.h"
#include "physics/bullet_body.h"
#include "physics/bullet_shape.h"
#include "physics/bullet_world.h"
#include "physics/collisions.h"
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
    if (!standtest_) {
        standtest_ =
            TPhysicsShape::CreateCylinder(radius * kTestRadius, height, {0, height * 0.5f, 0});
        standtest_->Internal().convex->setMargin(0.01f);
    }
    TPhysicsWorld& physics = *world->Physics();
    const TMat4 at = newtonBody->NextMatrix();
    // Never added to the world: only asked for its overlaps.
    btCollisionObject test;
    test.setCollisionShape(standtest_->Internal().root);
    test.setWorldTransform(ToBullet(at));
    btVector3 lo, hi;
    test.getCollisionShape()->getAabb(test.getWorldTransform(), lo, hi);
    TAABB box = ToAABB(lo, hi);
    box.x0 -= kTestReach, box.y0 -= kTestReach, box.z0 -= kTestReach;
    box.x1 += kTestReach, box.y1 += kTestReach, box.z1 += kTestReach;

    std::vector<TPhysicsBody*> near;
    physics.ForEachBodyInAABB(box, [&](TPhysicsBody& p) {
        const TBody* other = BodyOf(&p);
        if (other && other != this && !p.Hidden() &&
            CollisionResponse(CollisionTypeOf(collisiontype),
                              CollisionTypeOf(other->collisiontype)))
            near.push_back(&p);
    });
    HitAbove above(at.Translation().y + crouchheight);
    for (TPhysicsBody* p : near) {
        physics.Internal().world.contactPairTest(&test, &p->Internal().rigid, above);
        if (above.hit) return true;
    }
    return false;
}

} // namespace vantor
