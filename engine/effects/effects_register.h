#pragma once
// Where emitters and coronas join the world update and the camera passes.

namespace vantor {

class TWorld;

// One step of every shown emitter of the world. An emitter freed during the
// step (a finished one-shot) leaves without disturbing the others.
void UpdateWorldEmitters(TWorld* world);
// Fills the world-update hook; start-up calls it.
void RegisterEffects();

} // namespace vantor
