#pragma once
// Where the terrain joins a camera pass. The terrain layer fills these at
// start-up; the renderer calls them and knows nothing else of terrain. An
// empty entry is skipped.

namespace vantor {

class TCamera;

struct TTerrainRenderHooks {
    // While the camera finds what it sees (render mask bit 16): queues the
    // sectors of each terrain of its world it draws this pass.
    void (*queue)(TCamera& camera) = nullptr;
    // After the batches: draws what queue found (shadowPass for lights).
    void (*draw)(TCamera& camera, bool shadowPass) = nullptr;
};

TTerrainRenderHooks& TerrainRenderHooks();

} // namespace vantor
