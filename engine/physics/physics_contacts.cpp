// The near callback: which overlapping pairs get contacts, and the hand-over
// of every contact to the engine before the solver sees it.
#include "physics/bullet_body.h"
#include "physics/bullet_world.h"

namespace vantor {

namespace {

// Contacts cached from earlier steps would still push a refused pair apart.
void ClearManifolds(btBroadphasePair& pair) {
    if (!pair.m_algorithm) return;
    btManifoldArray manifolds;
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i)
        manifolds[i]->clearManifold();
}

btVector3 PointVelocity(const btCollisionObject* object, const btVector3& point) {
    const btRigidBody* rigid = btRigidBody::upcast(object);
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
    const btVector3 closing =
        PointVelocity(manifold.getBody1(), p) - PointVelocity(manifold.getBody0(), p);
    contact.normalspeed = closing.dot(n);
    if (timestep > 0) contact.force = ToVec3(n * (point.m_appliedImpulse / timestep));
    return contact;
}

void HandContacts(TPhysicsWorld::Impl& world, btBroadphasePair& pair, float timestep) {
    btManifoldArray manifolds;
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int m = 0; m < manifolds.size(); ++m) {
        btPersistentManifold& manifold = *manifolds[m];
        if (!TBulletBridge::BodyOf(manifold.getBody0()) ||
            !TBulletBridge::BodyOf(manifold.getBody1()))
            continue;
        // Backwards: removing a point moves the last one into its place.
        for (int i = manifold.getNumContacts() - 1; i >= 0; --i)
            if (!world.contacthandler(ToContact(manifold, manifold.getContactPoint(i), timestep)))
                manifold.removeContactPoint(i);
    }
}

} // namespace

void PhysicsNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                         const btDispatcherInfo& info) {
    TPhysicsWorld::Impl& world = static_cast<TBulletDispatcher&>(dispatcher).owner;
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const TPhysicsBody* body0 = TBulletBridge::BodyOf(a);
    const TPhysicsBody* body1 = TBulletBridge::BodyOf(b);
    if (body0 && body1 && world.pairfilter && !world.pairfilter(*body0, *body1)) {
        ClearManifolds(pair);
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    if (world.contacthandler && pair.m_algorithm) HandContacts(world, pair, info.m_timeStep);
}

} // namespace vantor
