/*
 * Update advances one world by one frame. It turns the speed into a whole number of physics steps
 * and runs each step with its callbacks and hooks. It then moves the bodies, runs the update
 * scripts, delivers the contacts gathered during the steps, advances emitters once per step,
 * flushes entity messages and last calls each entity's update callback. physicswriting stays 1
 * from before the steps until after message delivery. The collision records are emptied both
 * before the steps and after delivery.
 */
#include "scene/world.h"

#include "physics/physics_world.h"
#include "runtime/clock.h"
#include "scene/world_api.h"
#include "scene/world_hooks.h"

#include <algorithm>
#include <cmath>

namespace vantor {

namespace {

// Ten seconds of simulation: a wild speed must not stall the program.
constexpr int kMaxStepsPerUpdate = 600;

// Whole steps for this update; the fraction is carried in accumulated.
int StepsFor(float speed, float& accumulated) {
    // Speed 1 always gives one step and leaves the carried fraction untouched.
    if (speed == 1) return 1;
    if (!std::isfinite(speed) || speed < 0) speed = 0;
    // With speed 0.4 and 0.8 carried, t is 1.2: one step, and 0.2 is carried. With nothing
    // carried, 0.4 gives no step. A NaN or negative speed counts as 0.
    const float t = speed + accumulated;
    const float whole = std::floor(t);
    accumulated = t - whole;
    // Speed 1000 gives 600 steps, and the other 400 are lost, because only the fraction below one
    // is carried.
    return static_cast<int>(std::min(whole, static_cast<float>(kMaxStepsPerUpdate)));
}

// A model whose script cannot take the call is not asked again.
void CallModelScripts(TList<TEntity>& models, const char* function) {
    const auto call = WorldUpdateHooks().callModelScript;
    if (!call) return;
    models.ForEachLink([&](TLink<TEntity>& l) {
        // A zero return unlinks the model from this list, so later updates skip it.
        if (!call(l.Value(), function)) l.Unlink();
    });
}

void CallWorldHook(const char* name, TWorld* world) {
    if (const auto call = WorldUpdateHooks().callWorldHook) call(name, world);
}

} // namespace

void TWorld::Update(float speed) {
    THighResTimer updateTimer;
    updateTimer.Start();
    const TWorldUpdateHooks& hooks = WorldUpdateHooks();
    physics_->SetQuality(GetPhysicsQuality());
    if (hooks.releaseFinishedSources) hooks.releaseFinishedSources();
    ++updateticks;
    const int steps = StepsFor(speed, accumulatedPhysicsSteps);

    physicswriting = 1;
    ClearCollisionRecords();
    THighResTimer physicsTimer;
    physicsTimer.Start();
    physicscallbacktime = 0;
    // With zero steps no step runs: emitters stay still and the per-thread active counts keep
    // their earlier values.
    for (int s = 1; s <= steps; ++s)
        RunPhysicsStep(s, steps);
    physicsTime = static_cast<int>(physicsTimer.Stop());
    LastUpdateActiveBodiesCount = ActiveBodies();
    if (hooks.moveActiveBodies) hooks.moveActiveBodies(this, speed);

    CallModelScripts(updatemodels, "Update");
    CallWorldHook("UpdateWorldHook", this);
    DeliverCollisions();
    if (hooks.updateEmittedSounds) hooks.updateEmittedSounds(this);
    for (int s = 0; hooks.updateEmitters && s < steps; ++s)
        hooks.updateEmitters(this);
    TEntityMessage::Update(this);
    physicswriting = 0;

    updateentities.ForEach([](TEntity* e) {
        if (e->UpdateCallback) e->UpdateCallback(e);
    });
    updatetime = static_cast<int>(updateTimer.Stop());
}

void TWorld::RunPhysicsStep(int step, int steps) {
    ++updatePhysicsTicks;
    THighResTimer callbackTimer;
    callbackTimer.Start();
    // Entity physics callbacks run on every step, even while paused; their time adds up in
    // physicscallbacktime, which Update zeroes first.
    updatephysicsentities.ForEach([](TEntity* e) {
        if (e->UpdatePhysicsCallback) e->UpdatePhysicsCallback(e);
    });
    physicscallbacktime += static_cast<int>(callbackTimer.Stop());
    // Reset once per update, on its first step, even while paused.
    if (step == 1) std::fill(std::begin(countActiveBodies), std::end(countActiveBodies), 0);
    if (physicsPaused) return;
    const TWorldUpdateHooks& hooks = WorldUpdateHooks();
    if (hooks.updateVehicles) hooks.updateVehicles(this);
    // Controllers are told which step is the update's last: true only when step equals steps.
    if (hooks.updateControllers) hooks.updateControllers(this, step == steps);
    physics_->Step();
    CallWorldHook("UpdatePhysicsHook", this);
    CallModelScripts(updatephysicsmodels, "UpdatePhysics");
}

void TWorld::DeliverCollisions() {
    const auto script = WorldUpdateHooks().collisionScript;
    for (std::vector<TCollisionRecord>& records : collisionrecords) {
        // By index: a callback may free entities but adds no records.
        for (size_t n = 0; n < records.size(); ++n) {
            const TCollisionRecord& r = records[n];
            if (!r.entity->valid) continue;
            if (r.entity->CollisionCallback)
                r.entity->CollisionCallback(r.entity, r.other, &r.position, &r.normal, &r.force,
                                            r.speed);
            // The entity is checked again because its collision callback may have freed it.
            if (script && r.entity->valid) script(r);
        }
    }
    ClearCollisionRecords();
}

void TWorld::ClearCollisionRecords() {
    for (std::vector<TCollisionRecord>& records : collisionrecords)
        records.clear();
}

} // namespace vantor
