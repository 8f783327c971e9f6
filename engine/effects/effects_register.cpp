#include "effects/effects_register.h"

#include "effects/emitter.h"
#include "scene/world.h"
#include "scene/world_hooks.h"

namespace vantor {

void UpdateWorldEmitters(TWorld* world) {
    if (!world) return;
    // The list's walk survives removals; the Ref keeps a freed emitter
    // readable until its own step has returned.
    world->emitters.ForEach([](TEntity* e) {
        Ref<TEntity> hold(e);
        if (e->valid && !e->Hidden()) static_cast<TEmitter*>(e)->Update();
    });
}

void RegisterEffects() {
    WorldUpdateHooks().updateEmitters = UpdateWorldEmitters;
}

} // namespace vantor
