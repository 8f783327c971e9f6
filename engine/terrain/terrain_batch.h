#pragma once
// The sectors a camera draws this frame, by patch level: each level's queue
// nearest first, with the instance offsets the instanced draw reads kept in
// one flat array per level (storage kept between frames).

#include "math/aabb.h"
#include "math/vec3.h"

#include <array>
#include <vector>

namespace vantor {

class TTerrain;
struct TSector;

struct TTerrainBatch {
    static constexpr int kLevels = 5;
    std::array<std::vector<TSector*>, kLevels> levels;
    // x and z of each queued sector's translation, scaled.
    std::array<std::vector<float>, kLevels> offsets;
    void Clear();
    int Count() const;
};

// Whether the camera culls a sector's box; null culls nothing.
using TSectorCullFn = bool (*)(const TAABB& box, void* data);

// Queues the sectors that overlap `view` in x and z, are not all hidden and
// are not culled, each at level min(d / LODDistance / meterspertile + bias,
// 4) for its distance d from the viewpoint to its box's centre.
void DetermineVisibleSectors(TTerrain& terrain, const TVec3& viewpoint, const TAABB& view,
                             int frame, TTerrainBatch& batch, TSectorCullFn cull = nullptr,
                             void* data = nullptr);

} // namespace vantor
