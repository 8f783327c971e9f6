#pragma once
// Private to the body sources: finding a body from the physics side, and
// the per-world handlers.

#include "physics/body.h"
#include "physics/physics_body.h"

namespace vantor {

class TWorld;

// The tag a TBody puts on its library body.
inline constexpr char kBodyOwnerKind = 0;

inline TBody* BodyOf(const TPhysicsBody* b) {
    return b && b->OwnerKind() == &kBodyOwnerKind ? static_cast<TBody*>(b->UserData()) : nullptr;
}

// Installs the pair filter, contact handler and force callback on the
// world's physics, once.
void InstallBodyHandlers(TWorld& world);
// The fluid's push on the body before a step (body_buoyancy.cpp).
void ApplyBuoyancy(TBody& body, TPhysicsBody& physics);

} // namespace vantor
