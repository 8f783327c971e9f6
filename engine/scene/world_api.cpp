/*
 * Public world functions: most forward to the current world only while its valid flag is set, so
 * calls with no world or after FreeWorld do nothing. Worlds() keeps a reference to each world made
 * by CreateWorld until FreeWorld drops it. Physics quality, model detail and the two triangle
 * counters are process-wide statics, so they outlive any world.
 */
#include "scene/world_api.h"

#include "scene/world.h"
#include "scene/world_hooks.h"

#include <algorithm>
#include <vector>

namespace vantor {

namespace {

// Read by TWorld::Update through GetPhysicsQuality on every update, so a change reaches any world
// on its next update.
int physicsQuality = 1;
int modelDetail = 0;
// Vertex counts for kinds 0 and 1: AddTrisRenderedVertices adds to them, and TrisRendered reads
// and zeroes them.
int trisRendered[2] = {};

// Every world from CreateWorld until FreeWorld; never destroyed, so that no
// world outlives the engine's other process-wide state at exit.
std::vector<Ref<TWorld>>& Worlds() {
    static auto* worlds = new std::vector<Ref<TWorld>>();
    return *worlds;
}

// The current world, when it can take a call.
TWorld* Current() {
    TWorld* w = CurrentWorld();
    return w && w->valid ? w : nullptr;
}

} // namespace

TWorld* CreateWorld() {
    // The sound device opens with the first world.
    if (WorldStartHooks().openSoundDevice) WorldStartHooks().openSoundDevice();
    auto* world = new TWorld();
    Worlds().push_back(world);
    return world;
}

void FreeWorld(TWorld* world) {
    if (!world || !world->valid) return;
    // Keeps the world alive across Free and the erase, which drops the list's own reference; the
    // last release may come when keep goes out of scope.
    const Ref<TWorld> keep(world);
    world->Free();
    std::erase(Worlds(), keep);
}

void ClearWorld() {
    if (TWorld* w = Current()) w->Clear();
}

void UpdateWorld(float speed) {
    if (TWorld* w = Current()) w->Update(speed);
}

void SetWorldSize(const TVec3& size) {
    if (TWorld* w = Current()) w->SetSize(size);
}

void SetWorldCullRange(float nearRange, float mediumRange, float farRange) {
    if (TWorld* w = Current()) w->SetCullRange(nearRange, mediumRange, farRange);
}

void SetWorldGravity(const TVec3& gravity) {
    if (TWorld* w = Current()) w->SetGravity(gravity);
}

void PausePhysics(int flag) {
    if (TWorld* w = Current()) w->PausePhysics(flag);
}

int PhysicsPaused() {
    TWorld* w = Current();
    return w ? w->physicsPaused : 0;
}

void ResetPhysics() {
    if (TWorld* w = Current()) w->ResetPhysics();
}

void SetPhysicsQuality(int quality) {
    physicsQuality = quality;
}

int GetPhysicsQuality() {
    return physicsQuality;
}

void SetFluidDensity(float density) {
    if (TWorld* w = Current()) w->fluiddensity = density;
}

void SetFluidViscosity(float linear, float angular) {
    if (TWorld* w = Current()) {
        w->fluidLinearViscosity = linear;
        w->fluidAngularViscosity = RepeatIfUnset(angular, linear);
    }
}

void SetWorldFluidPlane(const TPlane* plane, float amplitude) {
    if (TWorld* w = Current()) {
        // The plane is copied, so the caller's plane need not outlive the call.
        w->fluidplane = plane ? std::optional<TPlane>(*plane) : std::nullopt;
        w->fluidwaveamplitude = amplitude;
    }
}

void SceneGraphMode(int flag) {
    if (TWorld* w = Current()) w->usescenegraph = flag;
}

void ModelDetail(int level) {
    modelDetail = level;
}

int GetModelDetail() {
    return modelDetail;
}

int TrisRendered(int kind) {
    if (kind != 0 && kind != 1) return 0;
    // Vertices become triangles by dividing by 3: 300 vertices give 100 and leave the counter at
    // 0, so a second read returns 0.
    return std::exchange(trisRendered[kind], 0) / 3;
}

void AddTrisRenderedVertices(int kind, int vertices) {
    if (kind == 0 || kind == 1) trisRendered[kind] += vertices;
}

} // namespace vantor
