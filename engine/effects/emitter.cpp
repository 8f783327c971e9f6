/*
 * Construction, copying, freeing, bounding box and validated setters of particle emitters; the
 * stepping lives in emitter_particles.cpp. CreateEmitter clamps the intensity to zero or more and
 * falls back to an upward velocity when none is usable. A copy takes the settings but not the
 * pool, and rebuilds the pool on its first Update.
 */
#include "effects/emitter.h"

#include "platform/random.h"
#include "scene/group.h"
#include "scene/world.h"
#include "scene/world_api.h"

#include <algorithm>
#include <cmath>

namespace vantor {

namespace {

bool Finite(const TVec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

TVec3 Abs(const TVec3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

} // namespace

// A non-positive or NaN lifetime gives 0. Example with lifetime 1000: life 950 gives f = 0.05,
// which is left as is; life 980 gives 0.02 · 0.4 = 0.008.
float ParticleFade(float life, float lifetime) {
    if (!(lifetime > 0)) return 0;
    float f = std::clamp(1 - life / lifetime, 0.0f, 1.0f);
    if (f < 0.05f) f = f * (f / 0.05f);
    return f;
}

TEmitter::TEmitter() {
    SetKey("class", "Emitter");
    // Each emitter gets a random start angle from 0 to 360, which DrawEmitter passes on as
    // rotationoffset.
    rotationoffset = Rnd(0, 360);
    useSceneGraph = 1;
    IncrementRenderableEntities(1);
    if (world) world->emitters.AddLast(emitterlink, this);
}

TEmitter::~TEmitter() = default;

// The lifetime is not checked here; one under 1 leaves the emitter inert.
TEmitter* CreateEmitter(int intensity, int lifetime, const TVec3* velocity, int cyclemode,
                        TEntity* parent) {
    if (!CurrentWorld()) return nullptr;
    auto* e = new TEmitter();
    e->intensity = std::max(intensity, 0);
    e->lifetime = lifetime;
    e->velocity = velocity && Finite(*velocity) ? *velocity : TVec3{0, 1, 0};
    e->cyclemode = cyclemode;
    if (parent && parent->valid) e->SetParent(parent, 0);
    JoinDefaultGroup(e);
    e->UpdateAABB();
    return e;
}

TEntity* TEmitter::Copy(int recursive) {
    auto* e = new TEmitter();
    CopyTo(e, recursive);
    return e;
}

// dst must be a TEmitter. The particle arrays stay empty, and needsReset makes the first Update
// size them.
void TEmitter::CopyTo(TEntity* dst, int recursive) {
    auto* e = static_cast<TEmitter*>(dst);
    e->intensity = intensity;
    e->velocity = velocity;
    e->rndvelocity = rndvelocity;
    e->acceleration = acceleration;
    e->area = area;
    e->waver = waver;
    e->lifetime = lifetime;
    e->paused = paused;
    e->radius1 = radius1;
    e->radius2 = radius2;
    e->cyclemode = cyclemode;
    e->rotationspeed = rotationspeed;
    e->clingToGround = clingToGround;
    e->relativeVelocity = relativeVelocity;
    e->needsReset = 1; // the copy builds its own pool on its first step
    TEntity::CopyTo(dst, recursive);
}

void TEmitter::Free() {
    if (!valid) return;
    Ref<TEntity> keep(this);
    emitterlink.Unlink();
    TEntity::Free();
}

// Until a step has moved a particle, the box is the base entity box. After that it is the box of
// the particles.
void TEmitter::UpdateAABB() {
    if (!aabbStarted) return TEntity::UpdateAABB();
    aabb = particlebox;
    UpdateOctreeNode();
    InvalidateRecursiveAABB();
}

// Unlike the corona's setter, negative radii are clamped to 0 rather than refused.
void TEmitter::SetRadius(float r1, float r2) {
    if (!std::isfinite(r1) || !std::isfinite(r2)) return;
    radius1 = std::max(r1, 0.0f);
    radius2 = std::max(r2, 0.0f);
}

void TEmitter::SetVelocity(const TVec3& v, const TVec3* rnd) {
    if (Finite(v)) velocity = v;
    if (rnd && Finite(*rnd)) rndvelocity = Abs(*rnd);
}

void TEmitter::SetWaver(float w) {
    if (std::isfinite(w)) waver = std::fabs(w);
}

void TEmitter::SetArea(const TVec3& v) {
    if (Finite(v)) area = Abs(v);
}

void TEmitter::SetRotationSpeed(float s) {
    if (std::isfinite(s)) rotationspeed = s;
}

void TEmitter::SetAcceleration(const TVec3& v) {
    if (Finite(v)) acceleration = v;
}

// Before birth the age is negative and clamps to radius1. Example: r1 0.01, r2 0.05, age 500 of
// 1000 gives 0.03.
float TEmitter::ParticleRadius(int i) const {
    if (i < 0 || i >= int(particleLife.size()) || lifetime < 1) return 0;
    const float t = std::clamp(particleLife[i] / float(lifetime), 0.0f, 1.0f);
    return radius1 + (radius2 - radius1) * t;
}

// Gives the position at the end of the latest step, or the zero vector when i is out of range or
// the pool is not built.
TVec3 TEmitter::ParticlePosition(int i) const {
    if (i < 0 || size_t(i) * 3 + 2 >= particleNextPosition.size()) return {};
    const float* p = &particleNextPosition[size_t(i) * 3];
    return {p[0], p[1], p[2]};
}

} // namespace vantor
