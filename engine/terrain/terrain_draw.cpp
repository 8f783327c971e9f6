/*
 * Draws each camera pass's terrains in two steps that must run in order within the same pass.
 * QueueTerrainBatches stores, in a part kept on the camera, each drawable terrain of the camera's
 * world together with the batch of sectors it shows, grouped by patch level. DrawTerrainBatches
 * then draws and clears those entries. For each terrain, DrawTerrainBatch brings the GPU side up
 * to date and prepares the program. DrawTerrainLevels then draws each level's patch mesh once per
 * sector as an instance. The patch meshes are loaded lazily from embedded files and shared by all
 * terrains.
 */
#include "terrain/terrain_draw.h"

#include "embedded/terrain_patches.h"
#include "geometry/surface.h"
#include "platform/embedded_files.h"
#include "platform/graphics.h"
#include "render/batch.h"
#include "render/terrain_hooks.h"
#include "scene/camera.h"
#include "scene/entity_part.h"
#include "scene/world.h"
#include "terrain/terrain.h"
#include "terrain/terrain_batch.h"
#include "terrain/terrain_gpu.h"
#include "terrain/terrain_shader.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace vantor {

namespace {

// The terrains a camera draws this pass; storage kept between passes, the
// terrain pointers only trusted within the pass that queued them.
struct TTerrainQueuePart : TEntityPart {
    // Entries are reused from pass to pass, so each batch keeps its storage and is cleared after
    // drawing rather than freed.
    struct TQueued {
        TTerrain* terrain = nullptr;
        TTerrainBatch batch;
    };
    // queued only grows; count is how many entries are valid this pass, and entries past it hold
    // stale terrain pointers.
    std::vector<TQueued> queued;
    size_t count = 0;
};

// The patch of a level from its embedded files, made once; null when they
// are missing or damaged.
TSurface* Patch(int level) {
    // Both caches are process-wide and level must be below kTerrainPatchLevels. tried marks a
    // level as attempted, so a failed load is not retried and keeps returning null.
    static std::array<Ref<TSurface>, kTerrainPatchLevels> patches;
    static std::array<bool, kTerrainPatchLevels> tried{};
    if (tried[level]) return patches[level].get();
    tried[level] = true;
    // Level 0 reads "patch1.vertexarray" and "patch1.indicearray".
    const std::string name = "patch" + std::to_string(level + 1);
    const TEmbeddedFile* v = FindEmbeddedFile(name + ".vertexarray");
    const TEmbeddedFile* i = FindEmbeddedFile(name + ".indicearray");
    // The vertex file must hold whole xyz float triples (12 bytes each) and the index file whole
    // triangles of three 16-bit indices (6 bytes each).
    if (!v || !i || v->length % (3 * sizeof(float)) || i->length % (3 * sizeof(std::uint16_t)))
        return nullptr;
    // For example, a 1200-byte vertex file gives 100 vertices.
    const size_t vertices = v->length / (3 * sizeof(float));
    if (vertices == 0 || vertices > kMaxSurfaceVertices) return nullptr;
    auto surface = MakeRef<TSurface>();
    std::memcpy(surface->ReplaceArray(ATTRIB_POSITION, v->length).data.data(), v->data, v->length);
    std::vector<std::uint16_t> indices(i->length / sizeof(std::uint16_t));
    std::memcpy(indices.data(), i->data, i->length);
    // Each step of three indices adds one triangle.
    for (size_t k = 0; k < indices.size(); k += 3)
        surface->AddTriangle(indices[k], indices[k + 1], indices[k + 2]);
    // A surface that fails its check is not stored, so this level stays null for good.
    if (!surface->Check()) return nullptr;
    surface->Lock();
    patches[level] = surface;
    return surface.get();
}

// The world box the camera's frustum spans; everything before its first
// frustum.
TAABB ViewBox(const TCamera& camera) {
    TAABB box;
    if (!camera.hasfrustum) {
        // A huge fixed box lets the view-box test keep every sector until the camera has a
        // frustum.
        box.x0 = box.y0 = box.z0 = -8388608, box.x1 = box.y1 = box.z1 = 8388608;
        return box;
    }
    for (size_t i = 0; i < camera.frustumpoints.size(); ++i)
        box.Enclose(camera.frustumpoints[i], i == 0);
    return box;
}

// Adapter for DetermineVisibleSectors' callback; its context is the camera passed in
// QueueTerrainBatches.
bool CameraCullsBox(const TAABB& box, void* camera) {
    return static_cast<TCamera*>(camera)->CullsAABB(box);
}

} // namespace

void QueueTerrainBatches(TCamera& camera) {
    TWorld* world = camera.world;
    TTerrainQueuePart& part = camera.MakePart<TTerrainQueuePart>();
    // The count is reset before the world check, so a camera without a world draws nothing left
    // over from an earlier pass.
    part.count = 0;
    if (!world) return;
    // Lights choose levels from their LOD position; other cameras use GetPosition(1).
    const TVec3 viewer = camera.islight ? camera.LODPosition : camera.GetPosition(1);
    const TAABB view = ViewBox(camera);
    world->terrains.ForEach([&](TEntity* e) {
        auto* terrain = static_cast<TTerrain*>(e);
        if (terrain->Hidden() || (camera.islight && !terrain->GetShadowMode())) return;
        // A new entry is added only when every existing one is already in use this pass.
        if (part.count == part.queued.size()) part.queued.emplace_back();
        TTerrainQueuePart::TQueued& q = part.queued[part.count++];
        q.terrain = terrain;
        DetermineVisibleSectors(*terrain, viewer, view, world->renderticks, q.batch, CameraCullsBox,
                                &camera);
    });
}

void DrawTerrainBatches(TCamera& camera, bool shadowPass) {
    // The part is null for a camera that never queued.
    TTerrainQueuePart* part = camera.FindPart<TTerrainQueuePart>();
    if (!part) return;
    for (size_t i = 0; i < part->count; ++i) {
        TTerrainQueuePart::TQueued& q = part->queued[i];
        DrawTerrainBatch(*q.terrain, q.batch, camera, shadowPass);
        q.batch.Clear();
    }
    part->count = 0;
}

void DrawTerrainBatch(TTerrain& terrain, const TTerrainBatch& batch, const TCamera& camera,
                      bool shadowPass) {
    const int sectors = batch.Count();
    if (sectors == 0) return;
    // Sectors are counted before the null-draw and GPU checks, so the count also grows when
    // nothing is rendered.
    if (!shadowPass && camera.world) camera.world->TerrainSectorsDrawn += sectors;
    if (NullDrawMode()) return;
    TTerrainGPU* gpu = UpdateTerrainGPU(terrain);
    if (!gpu) return;
    TShader* shader =
        shadowPass ? PrepareTerrainShadowShader(terrain) : PrepareTerrainShader(terrain, 0);
    if (!shader) return;
    TMaterialReference& m = *gpu->material->reference;
    m.cullface = camera.rendermode == 0 || camera.rendermode == 2;
    // Shadow passes bind no material textures; the placement needs these.
    if (shadowPass) {
        gpu->heightmap->Bind(TTerrainGPU::kHeightUnit);
        if (gpu->visibilitytexture) gpu->visibilitytexture->Bind(TTerrainGPU::kVisibilityUnit);
    }
    DrawTerrainLevels(terrain, batch, shadowPass);
}

void DrawTerrainLevels(TTerrain& terrain, const TTerrainBatch& batch, bool shadowPass) {
    TTerrainGPU* gpu = FindTerrainGPU(terrain);
    if (!gpu || !gpu->material) return;
    static TBatch instances;
    for (int level = 0; level < TTerrainBatch::kLevels; ++level) {
        // Patch is called only for levels that have sectors, so unused patch files are never
        // loaded.
        TSurface* patch = batch.levels[level].empty() ? nullptr : Patch(level);
        if (!patch) continue;
        instances.Clear();
        for (const TSector* sector : batch.levels[level]) {
            // The instance moves the patch to its sector's first sample.
            TMat4 place = TMat4::Identity();
            // Offsets are in sample units. For example, px 3 with sectorresolution 32 gives tx 96;
            // terrainmatrix then maps samples to the world.
            place.tx = float(sector->px * terrain.sectorresolution);
            place.tz = float(sector->py * terrain.sectorresolution);
            instances.AddInstance(place, nullptr, nullptr);
        }
        // Patches are shared by all terrains, so this terrain's material is attached only for its
        // own draw and detached afterwards.
        patch->material = gpu->material;
        instances.Draw(patch, shadowPass);
        patch->material = nullptr;
    }
    instances.Clear();
}

void RegisterTerrainDrawing() {
    TerrainRenderHooks().queue = QueueTerrainBatches;
    TerrainRenderHooks().draw = DrawTerrainBatches;
}

} // namespace vantor
