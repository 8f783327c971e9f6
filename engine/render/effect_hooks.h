#pragma once
// Where emitters and coronas join a camera pass. The effects layer fills
// these at start-up; the renderer calls them and knows nothing else of
// effects. An empty entry is skipped.

namespace vantor {

class TCamera;
class TEntity;

struct TEffectRenderHooks {
    // Before the camera finds what it sees: drops the last pass's queue.
    void (*begin)(TCamera& camera) = nullptr;
    // The visibility walk found an entity that is neither a mesh nor
    // depth-sorted (render mask bits 2 and 256 select emitters and coronas).
    void (*queue)(TEntity& entity, TCamera& camera) = nullptr;
    // After the batches and the terrain: the queued emitters.
    void (*draw)(TCamera& camera, bool shadowPass) = nullptr;
    // A depth-sorted entity that draws itself, in its turn of the sorted pass.
    void (*drawSorted)(TEntity& entity, TCamera& camera) = nullptr;
    // After the whole scene: the queued coronas.
    void (*drawLast)(TCamera& camera) = nullptr;
};

TEffectRenderHooks& EffectRenderHooks();

} // namespace vantor
