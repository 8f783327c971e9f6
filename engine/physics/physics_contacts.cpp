// The near callback: which overlapping pairs get contacts; then the hand-over
// of every contact to the engine before the solver sees it.
#include "physics/bullet_body.h"
#include "physics/bullet_shape.h"
#include "physics/bullet_world.h"

#include <algorithm>
#include <utility>

namespace vantor {

namespace {

// Contacts cached from earlier steps would still push a refused pair apart.
void ClearManifolds(btBroadphasePair& pair) {
    // A pair with no collision algorithm has no manifolds to clear.
    if (!pair.m_algorithm) return;
    btManifoldArray manifolds;
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i)
        manifolds[i]->clearManifold();
}

btVector3 PointVelocity(const btCollisionObject* object, const btVector3& point) {
    const btRigidBody* rigid = btRigidBody::upcast(object);
    // Objects that are not rigid bodies count as still.
    if (!rigid) return btVector3(0, 0, 0);
    return rigid->getVelocityInLocalPoint(point - rigid->getCenterOfMassPosition());
}

TPhysicsContact ToContact(const btPersistentManifold& manifold, const btManifoldPoint& point,
                          float timestep) {
    TPhysicsContact contact;
    contact.body0 = TBulletBridge::BodyOf(manifold.getBody0());
    contact.body1 = TBulletBridge::BodyOf(manifold.getBody1());
    const btVector3& p = point.getPositionWorldOnB();
    const btVector3& n = point.m_normalWorldOnB;
    contact.position = ToVec3(p);
    contact.normal = ToVec3(n);
    // The closing speed is body1's velocity at the point minus body0's, projected on the normal.
    const btVector3 closing =
        PointVelocity(manifold.getBody1(), p) - PointVelocity(manifold.getBody0(), p);
    contact.normalspeed = closing.dot(n);
    // The force is the solver impulse over the step: 0.5 over 1/60 s gives 30 along n. With a zero
    // timestep, force keeps its default.
    if (timestep > 0) contact.force = ToVec3(n * (point.m_appliedImpulse / timestep));
    return contact;
}

bool OnHole(const btPersistentManifold& manifold, const btManifoldPoint& point) {
    return HeightFieldHole(manifold.getBody0(), point.m_partId0, point.m_index0) ||
           HeightFieldHole(manifold.getBody1(), point.m_partId1, point.m_index1);
}

bool HasHeightField(const btPersistentManifold& manifold) {
    return manifold.getBody0()->getCollisionShape()->getShapeType() == TERRAIN_SHAPE_PROXYTYPE ||
           manifold.getBody1()->getCollisionShape()->getShapeType() == TERRAIN_SHAPE_PROXYTYPE;
}

// Backwards: removing a point moves the last one into its place. Points on
// a height field's hidden cells are still handed over (they make records)
// but never reach the solver.
void HandContacts(TPhysicsWorld::Impl& world, btPersistentManifold& manifold, float timestep,
                  bool handle) {
    const bool holes = HasHeightField(manifold);
    for (int i = manifold.getNumContacts() - 1; i >= 0; --i) {
        const btManifoldPoint& point = manifold.getContactPoint(i);
        // When the handler is not consulted, a point is kept unless it lies on a hole.
        const bool keep = !handle || world.contacthandler(ToContact(manifold, point, timestep));
        if (!keep || (holes && OnHole(manifold, point))) manifold.removeContactPoint(i);
    }
}

std::pair<const void*, const void*> PairKey(const void* a, const void* b) {
    // Ordering the two pointers makes the key the same whichever body came first.
    return a < b ? std::pair(a, b) : std::pair(b, a);
}

} // namespace

void PhysicsNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                         const btDispatcherInfo& info) {
    TPhysicsWorld::Impl& world = static_cast<TBulletDispatcher&>(dispatcher).owner;
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const TPhysicsBody* body0 = TBulletBridge::BodyOf(a);
    const TPhysicsBody* body1 = TBulletBridge::BodyOf(b);
    // The filter runs only when both objects are engine bodies and a filter is set. A refused pair
    // skips the default callback, so no new contacts are made.
    if (body0 && body1 && world.pairfilter && !world.pairfilter(*body0, *body1)) {
        ClearManifolds(pair);
        world.refused.push_back(PairKey(a, b));
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

void TBulletDynamicsWorld::performDiscreteCollisionDetection() {
    // Refusals are gathered fresh on each pass and sorted afterwards, so binary_search can look
    // them up.
    owner.refused.clear();
    btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
    std::sort(owner.refused.begin(), owner.refused.end());
    const float timestep = getDispatchInfo().m_timeStep;
    btDispatcher& dispatcher = *getDispatcher();
    // This runs after detection and before the solver, so removed points never push.
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
        btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
        if (manifold.getNumContacts() == 0) continue;
        // Points a refused pair kept from earlier steps would still push.
        if (!owner.refused.empty() &&
            std::binary_search(owner.refused.begin(), owner.refused.end(),
                               PairKey(manifold.getBody0(), manifold.getBody1()))) {
            manifold.clearManifold();
            continue;
        }
        const TPhysicsBody* body0 = TBulletBridge::BodyOf(manifold.getBody0());
        const TPhysicsBody* body1 = TBulletBridge::BodyOf(manifold.getBody1());
        // Handling needs a handler, two engine bodies and a yes from contactinterest; when no
        // interest test is set, every pair counts.
        const bool handle = owner.contacthandler && body0 && body1 &&
                            (!owner.contactinterest || owner.contactinterest(*body0, *body1));
        // Height-field manifolds are always walked so that points on holes can be dropped, even
        // when no handler sees them.
        if (handle || HasHeightField(manifold)) HandContacts(owner, manifold, timestep, handle);
    }
}

} // namespace vantor
