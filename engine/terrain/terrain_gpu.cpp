/*
 * Creates and refreshes a terrain's GPU textures and material. The first UpdateTerrainGPU call
 * with a GL context creates the height and alpha textures and the material, and marks all of the
 * terrain's data as changed. Every call, including the first, then uploads the changed rectangles
 * of heights, alpha and visibility, and clears them. The visibility texture exists only while the
 * terrain has a visibility map. Free drops every reference.
 */
#include "terrain/terrain_gpu.h"

#include "assets/material_api.h"
#include "assets/texture_api.h"
#include "platform/graphics.h"
#include "render/texture_rect.h"
#include "terrain/terrain.h"

namespace vantor {

namespace {

constexpr int kNearest = 3, kLinear = 2;

Ref<TTexture> MakeTexture(int resolution, int format, int filter) {
    Ref<TTexture> texture = CreateTexture(resolution, resolution, format);
    // A texture that cannot be made, or that has no index, yields null, which makes Create fail.
    if (!texture || !texture->Index()) return nullptr;
    texture->SetFilter(filter);
    // Clamping on every axis keeps edge samples from wrapping to the far side.
    texture->Clamp(1, 1, 1);
    return texture;
}

// Uploads the pending rectangle of an R × R image and clears it.
void Flush(TTexture* texture, TGridRect& pending, int resolution, TTexelLayout layout,
           const void* image) {
    // The pending rectangle is cleared even when nothing is uploaded, so a missing texture does
    // not keep it pending.
    if (texture && pending.w > 0 && pending.h > 0)
        UploadTextureRect(*texture, pending.x, pending.y, pending.w, pending.h, resolution, layout,
                          image);
    pending = {};
}

bool Create(TTerrain& terrain, TTerrainGPU& gpu) {
    const int r = terrain.resolution;
    gpu.heightmap = MakeTexture(r, TEXTURE_LUMINANCE32F, kNearest);
    gpu.alphatexture = MakeTexture(r, TEXTURE_RGBA, kLinear);
    // The material is made only when both textures exist. UpdateTerrainGPU treats a null material
    // as "not created" and retries on the next call.
    if (!gpu.heightmap || !gpu.alphatexture) return false;
    gpu.material = CreateMaterial();
    TMaterialReference& m = *gpu.material->reference;
    // Ground is matte; layers' bump maps give it its detail.
    m.specular = 0;
    m.texture[TTerrainGPU::kHeightUnit] = gpu.heightmap;
    m.texture[TTerrainGPU::kAlphaUnit] = gpu.alphatexture;
    // x = y = -1 marks the whole terrain as changed, so the first flush uploads everything.
    terrain.UpdateHeightmap(-1, -1, 0, 0);
    terrain.UpdateAlphamap(-1, -1, 0, 0);
    terrain.UpdateVisibilityTexture(-1, -1, 0, 0);
    return true;
}

void UpdateVisibility(TTerrain& terrain, TTerrainGPU& gpu) {
    TMaterialReference& m = *gpu.material->reference;
    // Without a visibility map, the texture is dropped and any pending tile changes are discarded.
    if (!terrain.HasVisibilityMap()) {
        gpu.visibilitytexture = nullptr;
        m.texture[TTerrainGPU::kVisibilityUnit] = nullptr;
        terrain.dirtytiles = {};
        return;
    }
    if (!gpu.visibilitytexture) {
        gpu.visibilitytexture = MakeTexture(terrain.resolution, TEXTURE_LUMINANCE, kNearest);
        m.texture[TTerrainGPU::kVisibilityUnit] = gpu.visibilitytexture;
        // A new texture is marked as entirely pending, so all R × R tiles fill it.
        terrain.dirtytiles = {0, 0, terrain.resolution, terrain.resolution};
    }
    Flush(gpu.visibilitytexture.get(), terrain.dirtytiles, terrain.resolution, TEXELS_LUMINANCE8,
          terrain.TileBytes());
}

} // namespace

void TTerrainGPU::Free(TEntity&) {
    heightmap = alphatexture = visibilitytexture = nullptr;
    material = nullptr;
    colormapbuffer = nullptr;
}

TTerrainGPU* FindTerrainGPU(const TTerrain& terrain) {
    return terrain.FindPart<TTerrainGPU>();
}

TTerrainGPU* UpdateTerrainGPU(TTerrain& terrain) {
    // A resolution below 1 also returns null.
    if (!HasGLContext() || terrain.resolution < 1) return nullptr;
    TTerrainGPU& gpu = terrain.MakePart<TTerrainGPU>();
    if (!gpu.material && !Create(terrain, gpu)) return nullptr;
    const int r = terrain.resolution;
    // Heights are sent as 16-bit luminance into the 32-bit float texture.
    Flush(gpu.heightmap.get(), terrain.dirtyheights, r, TEXELS_LUMINANCE16, terrain.Samples());
    Flush(gpu.alphatexture.get(), terrain.dirtyalpha, r, TEXELS_RGBA8, terrain.AlphaBytes().data());
    // The vertex program derives normals from the heights just sent.
    terrain.dirtynormals = {};
    UpdateVisibility(terrain, gpu);
    // The base texture is reassigned on each update, so a change to terrain.basetexture takes
    // effect on the next draw.
    gpu.material->reference->texture[TTerrainGPU::kBaseUnit] = terrain.basetexture;
    return &gpu;
}

} // namespace vantor
