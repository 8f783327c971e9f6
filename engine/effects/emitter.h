#pragma once
// TEmitter: an entity owning a fixed pool of particles, stepped at 60 steps
// per second by the world update and drawn as one set of camera-facing
// quads. Particles are born in turn over one lifetime, drift with a start
// velocity, random spread and waver and a constant acceleration, fade at the
// end of their life and are born again at the emitter. A one-shot emitter
// (cycle mode 1) fires every particle once and frees itself afterwards.
//
// The pool is struct-of-arrays; the corner data the renderer uploads (four
// vertices per particle) is kept beside it and rewritten by Tween().

#include "scene/entity.h"

#include <cstdint>
#include <vector>

namespace vantor {

class TCamera;

// Per-particle state.
enum : std::uint8_t { PARTICLE_WAITING = 0, PARTICLE_HELD = 1, PARTICLE_ALIVE = 2 };

class TEmitter : public TEntity {
  public:
    static constexpr float kStepMs = 1000.0f / 60.0f;

    TEmitter();
    ~TEmitter() override;

    int GetClass() const override { return CLASS_EMITTER; }
    TEntity* Copy(int recursive) override;
    void CopyTo(TEntity* dst, int recursive) override;
    void Free() override;
    void UpdateAABB() override;

    // Fewer than one particle or a lifetime under 1 ms: simulates and draws nothing.
    bool Inert() const { return intensity < 1 || lifetime < 1; }
    int IsPaused() const { return paused; }
    void Pause() { paused = 1; }
    void Resume() { paused = 0; }
    void Reset();
    // Enough steps to fill the pool as if it had been running for a lifetime.
    void CatchUp();
    // One step of 1/60 s. May free a one-shot emitter.
    void Update();
    // One step of particle i; 1 when it moved.
    int UpdateParticle(int i);
    void ActivateParticle(int i);
    void DeactivateParticle(int i);
    // Birth at the emitter.
    void ResetParticle(int i);
    // Drawn positions and velocities into the corner data.
    void Tween();

    // Setters ignore non-finite values; radii and area are made non-negative.
    void SetRadius(float r1, float r2);
    void SetVelocity(const TVec3& v, const TVec3* rnd = nullptr);
    void SetWaver(float w);
    void SetArea(const TVec3& v);
    void SetRotationSpeed(float s);
    void SetAcceleration(const TVec3& v);

    // Radius of particle i by its age (radius1 at birth, radius2 at death).
    float ParticleRadius(int i) const;
    TVec3 ParticlePosition(int i) const;

    TLink<TEntity> emitterlink; // in world->emitters
    int intensity = 0;
    TVec3 area, velocity, acceleration, rndvelocity;
    float rotationspeed = 1;
    float waver = 0.0001f;
    int lifetime = 1000;
    int paused = 0;
    int aabbStarted = 0;
    int tweenTicks = 0;
    int relativeVelocity = 1;
    float radius1 = 0.01f, radius2 = 0.05f;
    int clingToGround = 0;
    int cyclemode = 0;
    int needsReset = 1;
    float rotationoffset = 0;

    // The pool, n = intensity entries (positions 3n).
    std::vector<float> particlePrevPosition, particleNextPosition, particleVelocity;
    std::vector<float> particleLife;
    std::vector<std::uint8_t> particleActive;
    std::vector<float> particleinterpolatedposition;
    std::vector<float> particlealpha;
    // Four vertices per particle: x, y, z and the corner code w (−1 hides
    // it); velocity as texture coordinates; RGBA bytes.
    std::vector<float> cornerposition, cornervelocity;
    std::vector<std::uint8_t> cornercolor;
    // The particles' box of the running step.
    TAABB particlebox;

  private:
    // Emitter colour × 255 into the rgb of particle i's corners.
    void PaintParticle(int i);
    void Cling(int i, float r);
};

// A new emitter in the current world; null without one.
TEmitter* CreateEmitter(int intensity = 1, int lifetime = 1000, const TVec3* velocity = nullptr,
                        int cyclemode = 0, TEntity* parent = nullptr);

// The fade of a particle at age life: 1 − life / lifetime, falling
// quadratically to 0 over the last 5 % (f · f / 0.05, continuous at 0.05).
float ParticleFade(float life, float lifetime);

} // namespace vantor
