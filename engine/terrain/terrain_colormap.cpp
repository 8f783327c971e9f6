/*
 * Renders every sector with a visible tile into a colour buffer and keeps the result as the
 * terrain material's colour map. GenerateColorMap brings the GPU copy up to date and reuses or
 * recreates a square buffer of the requested size. It draws with face culling off, restores the
 * previous buffer, and installs the buffer's texture with mipmaps.
 */
#include "terrain/terrain_colormap.h"

#include "render/buffer.h"
#include "terrain/terrain.h"
#include "terrain/terrain_batch.h"
#include "terrain/terrain_draw.h"
#include "terrain/terrain_gpu.h"
#include "terrain/terrain_shader.h"

namespace vantor {

namespace {

// The filter mode passed to SetFilter for the mipmapped colour map.
constexpr int kMipmapped = 1;

// Every sector with a visible tile, at the finest level.
TTerrainBatch AllSectors(TTerrain& terrain) {
    // Everything goes into level 0, unsorted, and the offsets are left empty.
    TTerrainBatch batch;
    const int alltiles = terrain.sectorresolution * terrain.sectorresolution;
    for (TSector& sector : terrain.sector)
        if (sector.counthiddentiles < alltiles) batch.levels[0].push_back(&sector);
    return batch;
}

} // namespace

int GenerateColorMap(TTerrain* terrain, int size) {
    if (!terrain || !terrain->valid || size < 1) return 0;
    TTerrainGPU* gpu = UpdateTerrainGPU(*terrain);
    if (!gpu) return 0;
    TBuffer* target = gpu->colormapbuffer.get();
    // The buffer is recreated when it is missing or has a different width; a buffer of the same
    // size is reused.
    if (!target || BufferWidth(target) != size) {
        gpu->colormapbuffer = CreateBuffer(size, size, BUFFER_COLOR0);
        target = gpu->colormapbuffer.get();
    }
    if (!target) return 0;
    TMaterialReference& m = *gpu->material->reference;
    // Never sampled while it is the target.
    m.texture[TTerrainGPU::kColorMapUnit] = nullptr;
    // The caller's buffer is restored after the draw.
    TBuffer* previous = CurrentBuffer();
    SetBuffer(target);
    ClearBuffer(CLEAR_COLOR);
    if (PrepareTerrainShader(*terrain, 1)) {
        const int cullface = m.cullface;
        // Face culling is off for this draw only; the material's setting is put back afterwards.
        m.cullface = 0;
        DrawTerrainLevels(*terrain, AllSectors(*terrain), false);
        m.cullface = cullface;
    }
    SetBuffer(previous);
    Ref<TTexture> map = GetColorBuffer(target);
    if (!map) return 0;
    // Mipmaps are generated before the mipmapped filter is set and the map is bound to the
    // colour-map unit.
    map->GenMipMaps();
    map->SetFilter(kMipmapped);
    m.texture[TTerrainGPU::kColorMapUnit] = map;
    return 1;
}

} // namespace vantor
