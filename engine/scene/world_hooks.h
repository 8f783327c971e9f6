#pragma once
// The points where later subsystems join the world: its creation and its
// update. Each one fills its entries once at start-up; an empty entry is
// skipped.

namespace vantor {

class TEntity;
class TWorld;
struct TCollisionRecord;

struct TWorldUpdateHooks {
    // Audio: release the sources that have finished playing.
    void (*releaseFinishedSources)() = nullptr;
    // Audio: the entities of the world's emitsoundlist drop their finished sources.
    void (*updateEmittedSounds)(TWorld* world) = nullptr;
    // Physics, before each library step (not while paused).
    void (*updateVehicles)(TWorld* world) = nullptr;
    void (*updateControllers)(TWorld* world, int lastStep) = nullptr;
    // Physics, after the steps: moves the entities of the bodies the steps
    // moved (the world's active lists) to their interpolated transforms.
    void (*moveActiveBodies)(TWorld* world, float speed) = nullptr;
    // Physics: ResetPhysics of the world.
    void (*resetPhysics)(TWorld* world) = nullptr;
    // Models: the collision script of a record's first entity, when it has one.
    void (*collisionScript)(const TCollisionRecord& record) = nullptr;
    // Effects: advances the world's visible emitters by one step.
    void (*updateEmitters)(TWorld* world) = nullptr;
    // Scripts: calls the global script function name with the world when it exists.
    void (*callWorldHook)(const char* name, TWorld* world) = nullptr;
    // Scripts: calls the model's script function; 0 when the model has none
    // or the call failed, which takes the model off that list for good.
    int (*callModelScript)(TEntity* model, const char* function) = nullptr;
};

TWorldUpdateHooks& WorldUpdateHooks();

// Filled by engine start-up: what a world needs from the layers above it
// when it is made.
struct TWorldStartHooks {
    // CreateWorld, before the world is made: opens the sound device.
    void (*openSoundDevice)() = nullptr;
    // Each world's constructor: sets the renderer up when a display is open.
    void (*startRenderer)() = nullptr;
};

TWorldStartHooks& WorldStartHooks();

} // namespace vantor
