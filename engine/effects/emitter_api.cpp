/*
 * Checked entry points for emitters: each one tests that the pointer is non-null and still valid
 * before forwarding to the matching TEmitter member.
 */
#include "effects/emitter_api.h"

namespace vantor {

namespace {

bool Live(const TEmitter* e) {
    return e && e->valid;
}

} // namespace

void PauseEmitter(TEmitter* e) {
    if (Live(e)) e->Pause();
}

void ResumeEmitter(TEmitter* e) {
    if (Live(e)) e->Resume();
}

// A null or freed emitter reads as not paused.
int EmitterPaused(TEmitter* e) {
    return Live(e) ? e->IsPaused() : 0;
}

void ResetEmitter(TEmitter* e) {
    if (Live(e)) e->Reset();
}

void SetEmitterAcceleration(TEmitter* e, const TVec3& v) {
    if (Live(e)) e->SetAcceleration(v);
}

void SetEmitterRadius(TEmitter* e, float r1, float r2) {
    if (Live(e)) e->SetRadius(r1, r2);
}

void SetEmitterArea(TEmitter* e, const TVec3& v) {
    if (Live(e)) e->SetArea(v);
}

void SetEmitterRotationSpeed(TEmitter* e, float s) {
    if (Live(e)) e->SetRotationSpeed(s);
}

void SetEmitterWaver(TEmitter* e, float w) {
    if (Live(e)) e->SetWaver(w);
}

void SetEmitterVelocity(TEmitter* e, const TVec3& v, const TVec3* spread) {
    if (Live(e)) e->SetVelocity(v, spread);
}

} // namespace vantor
