/*
 * Picks the sectors a camera draws and sorts them into five detail levels. DetermineVisibleSectors
 * clears the batch and walks only the sector range under the view's x and z extent. It drops
 * sectors outside the view, fully hidden or culled by the callback, and files the rest by distance
 * over LODDistance × meterspertile plus the global bias. Each level's queue is then sorted nearest
 * first, and its scaled x, z offsets are appended in that same order.
 */
#include "terrain/terrain_batch.h"

#include "terrain/terrain.h"

#include <algorithm>

namespace vantor {

// clear keeps each vector's capacity, so the storage is reused next frame.
void TTerrainBatch::Clear() {
    for (auto& level : levels)
        level.clear();
    for (auto& level : offsets)
        level.clear();
}

int TTerrainBatch::Count() const {
    int n = 0;
    for (const auto& level : levels)
        n += static_cast<int>(level.size());
    return n;
}

void DetermineVisibleSectors(TTerrain& terrain, const TVec3& viewpoint, const TAABB& view,
                             int frame, TTerrainBatch& batch, TSectorCullFn cull, void* data) {
    batch.Clear();
    if (terrain.sectors == 0) return;
    // A sector whose hidden count reaches this total is skipped.
    const int alltiles = terrain.sectorresolution * terrain.sectorresolution;
    const float step = terrain.LODDistance * terrain.meterspertile;
    const TVec3 s = terrain.GetScale(1);
    // Only the sectors under the view's box in x and z are walked.
    const TSector& first = terrain.Sector(0, 0);
    // Every sector has the same footprint, so the width and depth of sector (0, 0) turn view
    // coordinates into indices.
    const float w = first.aabb.x1 - first.aabb.x0, d = first.aabb.z1 - first.aabb.z0;
    // A zero or NaN footprint cannot be divided by, so nothing is queued.
    if (!(w > 0) || !(d > 0)) return;
    auto index = [&](float v, float origin, float size) {
        // Example: view.x0 = 300 with origin -256 and width 128 gives 4, which is then clamped to
        // sectors - 1.
        return std::clamp(static_cast<int>((v - origin) / size), 0, terrain.sectors - 1);
    };
    const int i0 = index(view.x0, first.aabb.x0, w), i1 = index(view.x1, first.aabb.x0, w);
    const int j0 = index(view.z0, first.aabb.z0, d), j1 = index(view.z1, first.aabb.z0, d);
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i) {
            TSector& sec = terrain.Sector(i, j);
            const TAABB& b = sec.aabb;
            // The clamped index range can take in sectors just outside the view, so each box is
            // tested again.
            if (b.x1 < view.x0 || b.x0 > view.x1 || b.z1 < view.z0 || b.z0 > view.z1) continue;
            if (sec.counthiddentiles >= alltiles) continue;
            if (cull && cull(b, data)) continue;
            sec.dist = viewpoint.DistanceTo({b.cx, b.cy, b.cz});
            // Example: LODDistance 150 and meterspertile 2 give step 300. A sector 650 away with
            // bias 0 gets 2.17, which is level 2. A step of 0 puts every sector at level 0.
            const float level = step > 0 ? sec.dist / step + TerrainLODBias() : 0;
            const int n = static_cast<int>(std::clamp(level, 0.0f, 4.0f));
            // renderTicks records the frame in which the sector was last queued.
            sec.renderTicks = frame;
            batch.levels[n].push_back(&sec);
        }
    for (int n = 0; n < TTerrainBatch::kLevels; ++n) {
        auto& queue = batch.levels[n];
        std::sort(queue.begin(), queue.end(),
                  [](const TSector* a, const TSector* b) { return a->dist < b->dist; });
        // Two floats per sector, in queue order, so instance k reads offsets 2k and 2k + 1.
        for (const TSector* sec : queue)
            batch.offsets[n].insert(batch.offsets[n].end(),
                                    {sec->offset.x * s.x, sec->offset.z * s.z});
    }
}

} // namespace vantor
