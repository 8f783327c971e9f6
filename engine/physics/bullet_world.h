#pragma once
// Private: the Bullet side of a physics world.

#include "physics/physics_body.h"
#include "physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace vantor {

// Carries the world back to the near callback.
class TBulletDispatcher final : public btCollisionDispatcher {
  public:
    TBulletDispatcher(btCollisionConfiguration* config, TPhysicsWorld::Impl& owner)
        : btCollisionDispatcher(config), owner(owner) {}

    TPhysicsWorld::Impl& owner;
};

// Hands every contact to the engine once collision detection of a step is
// done and before the solver runs. Done over the dispatcher's manifolds, not
// per pair: a compound pair keeps its manifold where the pair cannot show it.
class TBulletDynamicsWorld final : public btDiscreteDynamicsWorld {
  public:
    TBulletDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                         btConstraintSolver* solver, btCollisionConfiguration* config,
                         TPhysicsWorld::Impl& owner)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), owner(owner) {}
    void performDiscreteCollisionDetection() override;

    TPhysicsWorld::Impl& owner;
};

struct TPhysicsWorld::Impl {
    explicit Impl(float size);

    float size;
    int quality = 1;
    TVec3 gravity{0, -9.81f, 0};
    long steps = 0;
    std::vector<TPhysicsBody*> active;
    TPairFilter pairfilter;
    TContactHandler contacthandler;
    std::function<void(TPhysicsBody&)> forcecallback;
    bool stepping = false;
    bool clearactive = false;
    std::vector<std::unique_ptr<TPhysicsBody>> retired;

    btDefaultCollisionConfiguration config;
    TBulletDispatcher dispatcher{&config, *this};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    TBulletDynamicsWorld world{&dispatcher, &broadphase, &solver, &config, *this};
    // Pairs the filter refused in this step's detection, lower object first.
    std::vector<std::pair<const void*, const void*>> refused;
};

// The pair test and contact hand-over of every step.
void PhysicsNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                         const btDispatcherInfo& info);

} // namespace vantor
