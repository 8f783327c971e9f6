/*
 * Free functions that check the terrain pointer and forward to one TTerrain member each; per-layer
 * settings go through LayerOf. A null terrain or a layer outside 0 ... MaxLayers - 1 makes a
 * setter do nothing. SetTerrainTexture also does nothing for a texture index other than 0 or 1.
 */
#include "terrain/terrain_api.h"

namespace vantor {

namespace {

// Null for a null terrain or a layer outside 0 ... 4, which the callers treat as nothing to set.
TLayer* LayerOf(TTerrain* terrain, int layer) {
    if (!terrain || layer < 0 || layer >= TTerrain::MaxLayers) return nullptr;
    return &terrain->layer[layer];
}

} // namespace

TTerrain* CreateTerrain(int resolution) {
    return TTerrain::Create(resolution);
}

void SetTerrainHeight(TTerrain* terrain, int x, int y, float height, int update) {
    if (terrain) terrain->SetHeight(x, y, height, update);
}

float TerrainHeight(TTerrain* terrain, int x, int y) {
    return terrain ? terrain->GetHeight(x, y) : 0;
}

float TerrainElevation(TTerrain* terrain, float x, float z) {
    return terrain ? terrain->GetElevation(x, z) : 0;
}

TVec3 TerrainNormal(TTerrain* terrain, float x, float z) {
    // Straight up when there is no terrain, the same as a point off the terrain gives.
    return terrain ? terrain->CalcNormal(x, z) : TVec3{0, 1, 0};
}

void UpdateTerrainNormals(TTerrain* terrain, int x, int y, int width, int height) {
    if (terrain) terrain->UpdateNormals(x, y, width, height);
}

void SetTerrainTexture(TTerrain* terrain, TTexture* texture, int index, int layer) {
    TLayer* l = LayerOf(terrain, layer);
    // Only the two slots exist: 0 is the diffuse texture, 1 the bump map.
    if (l && (index == 0 || index == 1)) l->texture[index] = texture;
}

void SetTerrainTextureScale(TTerrain* terrain, float scale, int layer) {
    if (TLayer* l = LayerOf(terrain, layer)) l->scale = scale;
}

void SetTerrainTextureRotation(TTerrain* terrain, float angle, int layer) {
    if (TLayer* l = LayerOf(terrain, layer)) l->rotation = angle;
}

void SetTerrainTextureConstraints(TTerrain* terrain, float minslope, float maxslope,
                                  float minheight, float maxheight, int layer) {
    if (TLayer* l = LayerOf(terrain, layer)) {
        l->minslope = minslope, l->maxslope = maxslope;
        l->minheight = minheight, l->maxheight = maxheight;
    }
}

void SetTerrainTextureMappingMode(TTerrain* terrain, int mode, int layer) {
    if (TLayer* l = LayerOf(terrain, layer)) l->verticalMapping = mode;
}

void BlendTerrainTexture(TTerrain* terrain, int x, int y, float weight, int layer) {
    // The weight goes into the alpha map; SetAlpha itself decides which layers it accepts.
    if (terrain) terrain->SetAlpha(x, y, weight, layer);
}

int LoadTerrainHeightmap(TTerrain* terrain, const std::string& path) {
    return terrain ? terrain->LoadHeightmap(path) : 0;
}

int SaveTerrainHeightmap(TTerrain* terrain, const std::string& path) {
    return terrain ? terrain->SaveHeightmap(path) : 0;
}

void TerrainDetail(float bias) {
    // Sets the one bias that every terrain's sector levels share.
    TerrainLODBias() = bias;
}

} // namespace vantor
