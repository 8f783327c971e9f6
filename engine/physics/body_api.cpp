/*
 * Free-function wrappers over TBody. Each one first asks Live whether the pointer is usable, then
 * forwards to a single TBody method or field. A null body, or one whose valid flag is cleared,
 * turns every setter into a no-op. For such a body, the getters return a zero vector, zero mass or
 * a 0 flag. No state is kept here, and the global and rate arguments are passed through unchanged.
 */
#include "physics/body_api.h"

namespace vantor {

namespace {

// A body counts only when it is non-null and its valid flag is set, so a body that is still
// allocated but freed fails this test as well.
bool Live(const TBody* b) {
    return b && b->valid;
}

} // namespace

// With global nonzero the velocity is in world space; with 0 it is in the body's own space. A null
// or invalid body gives (0,0,0).
TVec3 GetBodyVelocity(TBody* body, int global) {
    return Live(body) ? body->GetVelocity(global) : TVec3{};
}

TVec3 GetBodyOmega(TBody* body, int global) {
    return Live(body) ? body->GetOmega(global) : TVec3{};
}

void SetBodyVelocity(TBody* body, const TVec3& v, int global) {
    if (Live(body)) body->SetVelocity(v, global);
}

void SetBodyOmega(TBody* body, const TVec3& v, int global) {
    if (Live(body)) body->SetOmega(v, global);
}

void SetBodyForce(TBody* body, const TVec3& v, int global) {
    if (Live(body)) body->SetForce(v, global);
}

void SetBodyTorque(TBody* body, const TVec3& v, int global) {
    if (Live(body)) body->SetTorque(v, global);
}

void AddBodyForce(TBody* body, const TVec3& v, int global) {
    if (Live(body)) body->AddForce(v, global);
}

void AddBodyTorque(TBody* body, const TVec3& v, int global) {
    if (Live(body)) body->AddTorque(v, global);
}

void AddBodyForceAtPoint(TBody* body, const TVec3& force, const TVec3& point) {
    if (Live(body)) body->AddForceAtPoint(force, point);
}

void SetBodyMassCenter(TBody* body, const TVec3& v) {
    if (Live(body)) body->SetMassCenter(v);
}

TVec3 CalcBodyOmega(TBody* body, const TVec3& rotation, float rate) {
    return Live(body) ? body->CalcOmega(rotation, rate) : TVec3{};
}

TVec3 CalcBodyVelocity(TBody* body, const TVec3& target, float rate) {
    return Live(body) ? body->CalcVelocity(target, rate) : TVec3{};
}

void SetBodyMass(TBody* body, float mass) {
    if (Live(body)) body->SetMass(mass);
}

float GetBodyMass(TBody* body) {
    // An invalid body reads as 0 here, the same as a body whose stored mass is 0, so callers
    // cannot tell the two apart.
    return Live(body) ? body->mass : 0;
}

void SweptCollision(TBody* body, int mode) {
    if (Live(body)) body->SetSweptCollisionMode(mode);
}

void SetBodyGravityMode(TBody* body, int mode) {
    if (Live(body)) body->SetGravityMode(mode);
}

void SetBodyStepMode(TBody* body, int mode) {
    // Step mode has no setter, so the field is written directly and nothing else reacts to the
    // change at this point.
    if (Live(body)) body->stepmode = mode;
}

void SetBodyBuoyancyMode(TBody* body, int mode) {
    if (Live(body)) body->SetBuoyancyMode(mode);
}

void SetBodyElasticity(TBody* body, float value) {
    if (Live(body)) body->SetElasticity(value);
}

void SetBodySoftness(TBody* body, float value) {
    if (Live(body)) body->SetSoftness(value);
}

void SetBodyFriction(TBody* body, float staticFriction, float kineticFriction) {
    if (Live(body)) body->SetFriction(staticFriction, kineticFriction);
}

void SetBodyDamping(TBody* body, float linear, float angular) {
    if (Live(body)) body->SetDamping(linear, angular);
}

// An invalid body reads as inactive here and, through BodyFrozen, also as not frozen; both give 0.
int BodyActive(TBody* body) {
    return Live(body) ? body->Active() : 0;
}

void FreezeBody(TBody* body) {
    if (Live(body)) body->Freeze();
}

void UnfreezeBody(TBody* body) {
    if (Live(body)) body->Unfreeze();
}

int BodyFrozen(TBody* body) {
    return Live(body) ? body->Frozen() : 0;
}

void ResetBody(TBody* body) {
    if (Live(body)) body->Reset();
}

void FixBody(TBody* body) {
    if (Live(body)) body->Fix();
}

} // namespace vantor
