/*
 * Wraps the library's dynamics world behind TPhysicsWorld. The Impl owns the world, dispatcher and
 * broadphase, and a pre-tick callback applies the engine's gathered forces and gravity to awake
 * bodies. Step sets the solver passes from the quality, carries out any requested clear of the
 * active list, then runs exactly one fixed step with the stepping flag raised. Bodies retired
 * during a step are parked hidden and ownerless in a list that Step empties after the library
 * returns, so they are destroyed only once no callback can reach them.
 */
#include "physics/physics_world.h"

#include "physics/bullet_body.h"
#include "physics/bullet_world.h"

#include <algorithm>

namespace vantor {

namespace {

// Runs inside each step before the solver: the engine's forces, gravity
// among them (the library's own gravity stays zero).
void PreTick(btDynamicsWorld* world, btScalar) {
    // The user info is the Impl that the constructor registers along with this callback.
    auto& self = *static_cast<TPhysicsWorld::Impl*>(world->getWorldUserInfo());
    auto& bodies = self.world.getNonStaticRigidBodies();
    for (int i = 0; i < bodies.size(); ++i) {
        // A sleeping body keeps what was gathered until it wakes.
        if (!bodies[i]->isActive()) continue;
        TPhysicsBody* body = TBulletBridge::BodyOf(bodies[i]);
        if (!body) continue;
        TBulletBridge::ApplyGathered(*body, self.gravity);
        if (self.forcecallback && !body->Hidden()) self.forcecallback(*body);
    }
}

// Newton's solver codes: 0 exact, 1 adaptive, n passes.
int SolverIterations(int quality) {
    // Example: quality 0 or any negative value gives 20 passes, 1 gives 10, 5 gives 5, and 5000 is
    // capped at 1000.
    if (quality <= 0) return 20;
    if (quality == 1) return 10;
    return std::min(quality, 1000);
}

} // namespace

TPhysicsWorld::Impl::Impl(float size) : size(size) {
    // Gravity stays zero here because PreTick adds the engine's gravity itself; the final true
    // makes the library call PreTick before each internal tick rather than after it.
    world.setGravity(btVector3(0, 0, 0));
    world.setInternalTickCallback(PreTick, this, true);
    dispatcher.setNearCallback(PhysicsNearCallback);
}

TPhysicsWorld::TPhysicsWorld(float worldSize) : impl_(std::make_unique<Impl>(worldSize)) {}

TPhysicsWorld::~TPhysicsWorld() {
    auto& objects = impl_->world.getCollisionObjectArray();
    // Each pass must take the last object out of the array or the loop never ends: engine bodies
    // leave through Detach, and any other object is removed directly.
    while (objects.size() > 0) {
        TPhysicsBody* body = TBulletBridge::BodyOf(objects[objects.size() - 1]);
        if (body)
            TBulletBridge::Detach(*body);
        else
            impl_->world.removeCollisionObject(objects[objects.size() - 1]);
    }
}

float TPhysicsWorld::Size() const {
    return impl_->size;
}

void TPhysicsWorld::SetSize(float worldSize) {
    impl_->size = worldSize;
}

void TPhysicsWorld::SetQuality(int quality) {
    impl_->quality = quality;
}

int TPhysicsWorld::Quality() const {
    return impl_->quality;
}

void TPhysicsWorld::SetGravity(const TVec3& g) {
    impl_->gravity = g;
}

TVec3 TPhysicsWorld::Gravity() const {
    return impl_->gravity;
}

void TPhysicsWorld::Step() {
    impl_->world.getSolverInfo().m_numIterations = SolverIterations(impl_->quality);
    if (impl_->clearactive) {
        impl_->clearactive = false;
        // Clearing before the step drops the list the caller read after the previous step, so this
        // step's moves start a new list.
        ClearActiveBodies();
    }
    ++impl_->steps;
    impl_->stepping = true;
    // No sub-steps and no interpolation: the bodies land where the step ends.
    impl_->world.stepSimulation(kStepTime, 0);
    impl_->stepping = false;
    // Destroys the bodies Retire parked during the step, now that the library no longer holds
    // them.
    impl_->retired.clear();
}

void TPhysicsWorld::ClearActiveBodiesAtNextStep() {
    impl_->clearactive = true;
}

bool TPhysicsWorld::Stepping() const {
    return impl_->stepping;
}

void TPhysicsWorld::Retire(std::unique_ptr<TPhysicsBody> body) {
    if (!body) return;
    // With no step running, returning lets the unique_ptr destroy the body here.
    if (!impl_->stepping) return;
    // Out of every callback's sight, yet alive while the library holds it.
    body->SetOwner(nullptr, nullptr);
    body->SetHidden(true);
    impl_->retired.push_back(std::move(body));
}

void TPhysicsWorld::SetForceCallback(std::function<void(TPhysicsBody&)> fn) {
    impl_->forcecallback = std::move(fn);
}

bool TPhysicsWorld::HasContactHandler() const {
    return static_cast<bool>(impl_->contacthandler);
}

long TPhysicsWorld::Steps() const {
    return impl_->steps;
}

const std::vector<TPhysicsBody*>& TPhysicsWorld::ActiveBodies() const {
    return impl_->active;
}

void TPhysicsWorld::ClearActiveBodies() {
    for (TPhysicsBody* body : impl_->active)
        TBulletBridge::Unlist(*body);
    impl_->active.clear();
}

void TPhysicsWorld::SetPairFilter(TPairFilter filter) {
    impl_->pairfilter = std::move(filter);
}

void TPhysicsWorld::SetContactHandler(TContactHandler handler) {
    impl_->contacthandler = std::move(handler);
}

void TPhysicsWorld::InvalidateCache() {
    auto& objects = impl_->world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        btBroadphaseProxy* proxy = objects[i]->getBroadphaseHandle();
        // Objects without a broadphase handle have no cached pairs to drop.
        if (proxy)
            impl_->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy,
                                                                             &impl_->dispatcher);
    }
}

} // namespace vantor
