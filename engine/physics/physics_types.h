#pragma once
// Plain records that the physics world hands to its callers.

#include "math/vec3.h"

#include <functional>

namespace vantor {

class TPhysicsBody;

// One hit of a ray or convex cast, in world space.
struct TPhysicsHit {
    TPhysicsBody* body = nullptr;
    TVec3 position;
    TVec3 normal;       // unit length, out of the hit surface
    float fraction = 0; // along the cast: 0 at its start, 1 at its end
};

// A contact between two bodies found during a step. The normal points from
// body1 toward body0, so it pushes body0 out of body1.
struct TPhysicsContact {
    TPhysicsBody* body0 = nullptr;
    TPhysicsBody* body1 = nullptr;
    TVec3 position;
    TVec3 normal;
    float normalspeed = 0; // how fast the bodies close along the normal
    TVec3 force;           // the solver's answer of the previous step
};

// A point where two bodies overlap at their current matrices. The normal
// points from the second body toward the first.
struct TCollidePoint {
    TVec3 position;
    TVec3 normal;
    float penetration = 0;
};

using TBodyFilter = std::function<bool(const TPhysicsBody&)>;
// Whether two bodies may touch at all.
using TPairFilter = std::function<bool(const TPhysicsBody&, const TPhysicsBody&)>;
// Sees each contact before the solver does; false removes the contact.
using TContactHandler = std::function<bool(const TPhysicsContact&)>;

} // namespace vantor
