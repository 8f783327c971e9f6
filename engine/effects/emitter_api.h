#pragma once
// The emitters' public functions; each forwards to one TEmitter operation.
// A null or freed emitter is ignored (getters give 0).

#include "effects/emitter.h"

namespace vantor {

void PauseEmitter(TEmitter* e);
void ResumeEmitter(TEmitter* e);
int EmitterPaused(TEmitter* e);
void ResetEmitter(TEmitter* e);
void SetEmitterAcceleration(TEmitter* e, const TVec3& v);
void SetEmitterRadius(TEmitter* e, float r1, float r2);
void SetEmitterArea(TEmitter* e, const TVec3& v);
void SetEmitterRotationSpeed(TEmitter* e, float s);
void SetEmitterWaver(TEmitter* e, float w);
// Start velocity and, when given, its random spread per axis.
void SetEmitterVelocity(TEmitter* e, const TVec3& v, const TVec3* spread = nullptr);

} // namespace vantor
