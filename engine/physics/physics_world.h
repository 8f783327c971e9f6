#pragma once
// The physics world: bodies stepped in fixed 1/60 s steps, with the
// engine's own gravity and force plumbing, the list of bodies moved since it
// was last cleared, and the world queries.

#include "math/aabb.h"
#include "math/mat4.h"
#include "math/vec3.h"
#include "physics/physics_types.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace vantor {

class TPhysicsShape;

class TPhysicsWorld {
  public:
    static constexpr float kStepTime = 1.f / 60;
    static constexpr std::size_t kActiveCapacity = 100000;

    // The size only bounds the caller's octree: the broadphase is unbounded.
    explicit TPhysicsWorld(float worldSize);
    ~TPhysicsWorld();
    TPhysicsWorld(const TPhysicsWorld&) = delete;
    TPhysicsWorld& operator=(const TPhysicsWorld&) = delete;

    float Size() const;
    void SetSize(float worldSize);
    // 0 is the most exact solver, 1 the default, n > 1 runs n solver passes.
    void SetQuality(int quality);
    int Quality() const;
    // Added to each body as gravity × mass before every step.
    void SetGravity(const TVec3& g);
    TVec3 Gravity() const;

    // Exactly one step of 1/60 s.
    void Step();
    // Steps run so far.
    long Steps() const;

    // Bodies moved by the steps since the last clear, each once, in the
    // order they first moved; their previous and next matrices are the
    // matrices before and after the latest step that moved them.
    const std::vector<TPhysicsBody*>& ActiveBodies() const;
    void ClearActiveBodies();
    // The list is read: the next step starts a new one.
    void ClearActiveBodiesAtNextStep();

    // Whether a step is running; bodies freed meanwhile must wait.
    bool Stepping() const;
    // Destroys the body now, or when the running step has returned.
    void Retire(std::unique_ptr<TPhysicsBody> body);
    // Runs for every awake body before each step, after its gathered force.
    void SetForceCallback(std::function<void(TPhysicsBody&)> fn);

    // Decides whether two bodies whose boxes overlap get contacts; an empty
    // function lets every pair collide.
    void SetPairFilter(TPairFilter filter);
    void SetContactHandler(TContactHandler handler);
    bool HasContactHandler() const;
    // Forgets every cached contact, as after bodies were placed by hand.
    void InvalidateCache();

    // The closest hit of the segment p0 → p1 among bodies the filter passes.
    bool RayCast(const TVec3& p0, const TVec3& p1, TPhysicsHit* hit,
                 const TBodyFilter& filter = {}) const;
    // Sweeps a convex shape from the matrix start (its rotation kept) until
    // its origin reaches target. Hits sorted by fraction, at most maxhits.
    std::vector<TPhysicsHit> ConvexCast(const TPhysicsShape& shape, const TMat4& start,
                                        const TVec3& target, int maxhits,
                                        const TBodyFilter& filter = {}) const;
    // Every body whose box overlaps box (touching counts).
    void ForEachBodyInAABB(const TAABB& box, const std::function<void(TPhysicsBody&)>& fn) const;
    // The points where two bodies overlap at their current matrices.
    std::vector<TCollidePoint> Collide(const TPhysicsBody& a, const TPhysicsBody& b,
                                       int maxpoints) const;

    // The library side, for the engine's own physics sources.
    struct Impl;
    Impl& Internal() const { return *impl_; }

  private:
    std::unique_ptr<Impl> impl_;
};

} // namespace vantor
