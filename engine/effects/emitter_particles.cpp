// The particle simulation: births, fixed 1/60 s steps, fading and the corner
// data the renderer uploads.
#include "effects/emitter.h"

#include "math/tform.h"
#include "platform/random.h"
#include "scene/world.h"
#include "terrain/terrain_api.h"

#include <algorithm>
#include <cmath>

namespace vantor {

namespace {

// Negative and NaN values give 0. Others are truncated, not rounded, and capped at 255.
std::uint8_t ToByte(float v) {
    if (!(v > 0)) return 0;
    return static_cast<std::uint8_t>(std::min(v, 255.0f));
}

// v turned by the emitter's rotation, keeping its length.
TVec3 Turned(const TVec3& v, const TMat4& mat) {
    // TFormNormal gives only the turned direction, so the result is scaled back to v's own length.
    return TFormNormal(v, &mat, nullptr).Scale(v.Length());
}

} // namespace

// Rebuilds the pool for the current intensity; an inert emitter gets empty arrays. A one-shot
// starts every particle alive at age 0. Otherwise the ages start negative and evenly spaced, so
// births come in turn. Example: 4 particles and lifetime 1000 start at −1000, −750, −500, −250.
// resize keeps old alpha values, but ResetParticle overwrites each of them.
void TEmitter::Reset() {
    needsReset = 0;
    aabbStarted = 0;
    const size_t n = Inert() ? 0 : size_t(intensity);
    particlePrevPosition.assign(n * 3, 0);
    particleNextPosition.assign(n * 3, 0);
    particleVelocity.assign(n * 3, 0);
    particleinterpolatedposition.assign(n * 3, 0);
    particleLife.assign(n, 0);
    particleActive.assign(n, PARTICLE_WAITING);
    particlealpha.resize(n, color.w);
    cornerposition.assign(n * 16, 0);
    cornervelocity.assign(n * 12, 0);
    cornercolor.assign(n * 16, 255);
    for (size_t i = 0; i < n; ++i) {
        DeactivateParticle(int(i));
        ResetParticle(int(i));
        if (cyclemode == 1) {
            particleActive[i] = PARTICLE_ALIVE;
            ActivateParticle(int(i));
            particleLife[i] = 0;
        } else {
            // Births spread evenly over one lifetime.
            particleLife[i] = n == 1 ? 0 : float(i) * (float(lifetime) / n) - float(lifetime);
        }
    }
}

// Alpha is left alone here; UpdateParticle writes it every step.
void TEmitter::PaintParticle(int i) {
    for (int k = 0; k < 4; ++k) {
        std::uint8_t* c = &cornercolor[(size_t(i) * 4 + k) * 4];
        c[0] = ToByte(color.x * 255);
        c[1] = ToByte(color.y * 255);
        c[2] = ToByte(color.z * 255);
    }
}

// Picks a random direction scaled by a random length, times half the area, around the world
// position. The zero-vector fallback avoids normalizing zero. Each velocity axis gets a uniform
// offset within ± the spread.
void TEmitter::ResetParticle(int i) {
    TVec3 d{Rnd(-1, 1), Rnd(-1, 1), Rnd(-1, 1)};
    if (d.Length() == 0) d = {1, 0, 0};
    d = d.Normalize().Scale(Rnd(0, 1));
    const TVec3 p = d.Times(area).Scale(0.5f).Plus(GetPosition(1));
    TVec3 base = velocity, spread = rndvelocity;
    if (relativeVelocity) {
        base = Turned(velocity, mat);
        spread = Turned(rndvelocity, mat);
    }
    const TVec3 v =
        base.Plus({Rnd(-spread.x, spread.x), Rnd(-spread.y, spread.y), Rnd(-spread.z, spread.z)});
    for (int a = 0; a < 3; ++a) {
        particlePrevPosition[size_t(i) * 3 + a] = particleNextPosition[size_t(i) * 3 + a] =
            p.Pointer()[a];
        particleVelocity[size_t(i) * 3 + a] = v.Pointer()[a];
    }
    particlealpha[i] = color.w;
    PaintParticle(i);
}

void TEmitter::ActivateParticle(int i) {
    for (int k = 0; k < 4; ++k)
        cornerposition[(size_t(i) * 4 + k) * 4 + 3] = float(cyclemode == 1 ? k : i * 4 + k);
}

void TEmitter::DeactivateParticle(int i) {
    // −1 in w hides the corner.
    for (int k = 0; k < 4; ++k)
        cornerposition[(size_t(i) * 4 + k) * 4 + 3] = -1;
}

// Uses the world's first terrain and lifts the particle to 0.75 of the radius above its elevation.
void TEmitter::Cling(int i, float r) {
    // Without a terrain there is no ground to keep to.
    TEntity* ground = world ? world->terrains.FirstValue() : nullptr;
    if (!ground || !ground->valid) return;
    float* p = &particleNextPosition[size_t(i) * 3];
    p[1] = TerrainElevation(static_cast<TTerrain*>(ground), p[0], p[2]) + 0.75f * r;
}

int TEmitter::UpdateParticle(int i) {
    float& life = particleLife[i];
    // Example: 16.67 ms per step, so lifetime 1000 is reached after 60 steps. At that point the
    // age wraps to 0 and the particle waits to be born again.
    life += kStepMs;
    if (life >= float(lifetime)) {
        life = 0;
        particleActive[i] = PARTICLE_WAITING;
        return 0;
    }
    // Alpha is written even before birth; it is 255 · fade · the particle's start alpha.
    const std::uint8_t alpha = ToByte(255 * ParticleFade(life, float(lifetime)) * particlealpha[i]);
    for (int k = 0; k < 4; ++k)
        cornercolor[(size_t(i) * 4 + k) * 4 + 3] = alpha;
    // An age of zero or below means the particle is not born yet.
    if (life <= 0) return 0;
    if (particleActive[i] == PARTICLE_WAITING) {
        // While paused, or in a one-shot, a particle that comes due is hidden and held instead. A
        // one-shot therefore never brings a particle back.
        if (paused || cyclemode == 1) {
            DeactivateParticle(i);
            particleActive[i] = PARTICLE_HELD;
        } else {
            particleActive[i] = PARTICLE_ALIVE;
            ResetParticle(i);
            ActivateParticle(i);
        }
    }
    if (particleActive[i] != PARTICLE_ALIVE) return 0;
    float* prev = &particlePrevPosition[size_t(i) * 3];
    float* next = &particleNextPosition[size_t(i) * 3];
    float* vel = &particleVelocity[size_t(i) * 3];
    // Waver and acceleration are per second, scaled to one 1/60 s step. Integration is explicit
    // Euler.
    const float w = waver / 60;
    for (int a = 0; a < 3; ++a) {
        prev[a] = next[a];
        vel[a] += Rnd(-w, w) + acceleration.Pointer()[a] / 60;
        next[a] += vel[a] / 60;
    }
    const float r = std::max(radius1, radius2);
    // Clung first, so that the box holds the particle where it is drawn.
    if (clingToGround) Cling(i, r);
    const TVec3 p{next[0], next[1], next[2]};
    // The first enclose of a step restarts the box, because aabbStarted was cleared in Update.
    particlebox.Enclose(p.Minus({r, r, r}), !aabbStarted);
    particlebox.Enclose(p.Plus({r, r, r}));
    aabbStarted = 1;
    return 1;
}

void TEmitter::Update() {
    if (!valid) return;
    InvalidateRecursiveAABB();
    // A pending reset runs before the inert check, so the arrays always match the current
    // intensity.
    if (needsReset) Reset();
    if (Inert()) return;
    aabbStarted = 0;
    int moved = 0;
    for (int i = 0; i < intensity; ++i)
        moved += UpdateParticle(i);
    // A one-shot frees itself once no particle moved in a step. Nothing touches members after
    // Free.
    if (cyclemode == 1 && moved == 0) return Free();
    if (aabbStarted) particlebox.Update();
    UpdateAABB();
}

void TEmitter::CatchUp() {
    if (lifetime < 1) return;
    // Runs lifetime / 60 + 1 steps, for example 17 for a lifetime of 1000. It stops early if a
    // one-shot frees itself.
    for (int n = lifetime / 60 + 1; n > 0 && valid; --n)
        Update();
}

void TEmitter::Tween() {
    // Only the positions and velocities are copied; the corner w codes and colours are kept.
    particleinterpolatedposition = particleNextPosition;
    const size_t n = particleLife.size();
    for (size_t i = 0; i < n; ++i)
        for (int k = 0; k < 4; ++k) {
            float* corner = &cornerposition[(i * 4 + k) * 4];
            float* tex = &cornervelocity[(i * 4 + k) * 3];
            for (int a = 0; a < 3; ++a) {
                corner[a] = particleNextPosition[i * 3 + a];
                tex[a] = particleVelocity[i * 3 + a];
            }
        }
}

} // namespace vantor
