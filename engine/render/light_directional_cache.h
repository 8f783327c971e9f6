#pragma once
// The directional light's kept stage depth: per stage, the depth of the
// casters that rest (the level) lives in a second atlas laid out like the
// shadow atlas. A stage whose placement and resting casters are unchanged
// gets that depth copied back and only its moving casters drawn on top;
// depth keeps the nearest value whatever the order, so the map is the same.

#include "render/camera_pass.h"
#include "render/shadow_casters.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace vantor {

class TCamera;
class TMesh;

// 0 draws every stage in full (the reference the kept depth must match).
void SetShadowStageCache(int enabled);
int ShadowStageCache();

// What a stage's view depends on besides its casters.
using TStagePlacement = std::array<float, 28>;

// Atlas texels from the bottom left: x, y, width, height.
using TTexelRect = std::array<int, 4>;

struct TStageCache {
    using TCasters = std::vector<std::pair<TMesh*, std::uint64_t>>;
    TStagePlacement placement{};
    TCasters kept;        // the resting casters whose depth the cache quadrant holds
    TCasters resting;     // the ones met in the running pass
    bool cached = false;  // the cache quadrant holds kept at placement
    bool clean = false;   // the atlas quadrant equals the cache quadrant
    bool cleared = false; // the atlas quadrant holds a clear (an unused stage)
    // Unless clean, the atlas quadrant equals the cache quadrant outside this.
    TTexelRect dirty{};
    // The moving casters of the running pass in its clip space (min x, min y,
    // max x, max y); whole when something drawn cannot be bounded.
    std::array<float, 4> reach{};
    bool whole = false;
};

struct TDirectionalShadowCache {
    std::array<TStageCache, 4> stages;
    TShadowCasters casters;
    TCameraPass restpass;         // batches of the resting casters of one stage
    TStageCache* stage = nullptr; // the stage being drawn
    TCamera* light = nullptr;
    int render = 0;
    bool fresh = true; // the atlas has not been cleared yet
};

} // namespace vantor
