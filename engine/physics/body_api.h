/*
 * The global flags default to 1, so vectors are taken and given in world space unless a caller
 * passes 0. The Calc functions default rate to 1, which gives the unscaled correction. Bodies with
 * a cleared valid flag are treated like null ones.
 */
#pragma once
// The public body functions; each forwards to one TBody method and does
// nothing (or gives 0) for a null body.

#include "math/math.h"
#include "physics/body.h"
#include "physics/collisions.h"

namespace vantor {

// Pass global 0 to get the result turned into the body's own space.
TVec3 GetBodyVelocity(TBody* body, int global = 1);
TVec3 GetBodyOmega(TBody* body, int global = 1);
void SetBodyVelocity(TBody* body, const TVec3& v, int global = 1);
void SetBodyOmega(TBody* body, const TVec3& v, int global = 1);
void SetBodyForce(TBody* body, const TVec3& v, int global = 1);
void SetBodyTorque(TBody* body, const TVec3& v, int global = 1);
void AddBodyForce(TBody* body, const TVec3& v, int global = 1);
void AddBodyTorque(TBody* body, const TVec3& v, int global = 1);
void AddBodyForceAtPoint(TBody* body, const TVec3& force, const TVec3& point);
void SetBodyMassCenter(TBody* body, const TVec3& v);
// With rate 1 the result, in degrees, turns the body through the whole rotation from its
// orientation to the Euler target. A rate of 0.5 gives half of that.
TVec3 CalcBodyOmega(TBody* body, const TVec3& rotation, float rate = 1);
// Gives the target minus the current position, scaled by rate: target (10,0,0) from (4,0,0) at
// rate 0.5 gives (3,0,0).
TVec3 CalcBodyVelocity(TBody* body, const TVec3& target, float rate = 1);
void SetBodyMass(TBody* body, float mass);
// The stored mass (no library read).
float GetBodyMass(TBody* body);
void SweptCollision(TBody* body, int mode);
void SetBodyGravityMode(TBody* body, int mode);
void SetBodyStepMode(TBody* body, int mode);
void SetBodyBuoyancyMode(TBody* body, int mode);
void SetBodyElasticity(TBody* body, float value);
void SetBodySoftness(TBody* body, float value);
void SetBodyFriction(TBody* body, float staticFriction, float kineticFriction);
void SetBodyDamping(TBody* body, float linear, float angular);
int BodyActive(TBody* body);
void FreezeBody(TBody* body);
void UnfreezeBody(TBody* body);
int BodyFrozen(TBody* body);
void ResetBody(TBody* body);
void FixBody(TBody* body);

} // namespace vantor
