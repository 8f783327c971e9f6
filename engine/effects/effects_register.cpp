#include "effects/effects_register.h"

#include "effects/corona.h"
#include "effects/emitter.h"
#include "effects/emitter_draw.h"
#include "render/effect_hooks.h"
#include "scene/camera.h"
#include "scene/world.h"
#include "scene/world_hooks.h"

#include <unordered_map>
#include <vector>

namespace vantor {

namespace {

// What the visibility walk found for a camera this pass. Emptied at the
// start of every pass, so a camera at a reused address finds nothing stale.
struct TEffectQueue {
    std::vector<Ref<TEntity>> emitters, coronas;
};

std::unordered_map<const TCamera*, TEffectQueue>& Queues() {
    static std::unordered_map<const TCamera*, TEffectQueue> queues;
    return queues;
}

void BeginPass(TCamera& camera) {
    Queues().erase(&camera);
}

void Queue(TEntity& entity, TCamera& camera) {
    TEffectQueue& q = Queues()[&camera];
    if (entity.GetClass() == CLASS_EMITTER) q.emitters.push_back(&entity);
    if (entity.GetClass() == CLASS_CORONA) q.coronas.push_back(&entity);
}

// Particles cast no shadows.
void DrawQueuedEmitters(TCamera& camera, bool shadowPass) {
    const auto it = Queues().find(&camera);
    if (it == Queues().end()) return;
    std::vector<Ref<TEntity>> emitters = std::move(it->second.emitters);
    if (shadowPass) return;
    for (const Ref<TEntity>& e : emitters)
        DrawEmitter(static_cast<TEmitter&>(*e), camera);
}

void DrawSorted(TEntity& entity, TCamera& camera) {
    if (entity.GetClass() == CLASS_EMITTER && !camera.islight)
        DrawEmitter(static_cast<TEmitter&>(entity), camera);
}

// After the whole scene, so that the scene's depth hides their points.
void DrawQueuedCoronas(TCamera& camera) {
    const auto it = Queues().find(&camera);
    if (it == Queues().end()) return;
    std::vector<Ref<TEntity>> coronas = std::move(it->second.coronas);
    if (camera.islight) return;
    for (const Ref<TEntity>& c : coronas)
        if (c->valid) static_cast<TCorona&>(*c).Render(camera);
}

} // namespace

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
    TEffectRenderHooks& render = EffectRenderHooks();
    render.begin = BeginPass;
    render.queue = Queue;
    render.draw = DrawQueuedEmitters;
    render.drawSorted = DrawSorted;
    render.drawLast = DrawQueuedCoronas;
}

} // namespace vantor
