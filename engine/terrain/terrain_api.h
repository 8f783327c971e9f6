#pragma once
// The terrain's public functions; each forwards to one TTerrain operation.
// A null terrain is ignored (getters give 0).

#include "terrain/terrain.h"

#include <string>

namespace vantor {

TTerrain* CreateTerrain(int resolution);
void SetTerrainHeight(TTerrain* terrain, int x, int y, float height, int update = 0);
float TerrainHeight(TTerrain* terrain, int x, int y);
float TerrainElevation(TTerrain* terrain, float x, float z);
// The blended surface normal at a world point ((0, 1, 0) off the terrain).
TVec3 TerrainNormal(TTerrain* terrain, float x, float z);
void UpdateTerrainNormals(TTerrain* terrain, int x = -1, int y = -1, int width = 0, int height = 0);
// Index 0 is the layer's diffuse texture, 1 its bump map.
void SetTerrainTexture(TTerrain* terrain, TTexture* texture, int index = 0, int layer = 0);
void SetTerrainTextureScale(TTerrain* terrain, float scale, int layer = 0);
void SetTerrainTextureRotation(TTerrain* terrain, float angle, int layer = 0);
void SetTerrainTextureConstraints(TTerrain* terrain, float minslope, float maxslope,
                                  float minheight, float maxheight, int layer = 0);
void SetTerrainTextureMappingMode(TTerrain* terrain, int mode, int layer = 0);
void BlendTerrainTexture(TTerrain* terrain, int x, int y, float weight, int layer);
int LoadTerrainHeightmap(TTerrain* terrain, const std::string& path);
int SaveTerrainHeightmap(TTerrain* terrain, const std::string& path);
void TerrainDetail(float bias);

} // namespace vantor
