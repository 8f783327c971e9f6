#pragma once
// The vegetation's public functions; each forwards to the terrain's tree.
// A null terrain or a layer outside 0 ... 31 is ignored (results 0).

#include "math/mat4.h"

#include <string>

namespace vantor {

class TTerrain;

int SetVegetationModel(TTerrain* terrain, const std::string& path, int layer);
void AddVegetationInstance(TTerrain* terrain, const TMat4& matrix, int layer,
                           float mindistance = 0);
int CountVegetationInstances(TTerrain* terrain, int layer);
// Scatters the layer by its density, slope and height limits; mode 1 stands
// the instances on the terrain's normal.
int GenerateVegetation(TTerrain* terrain, int layer, int mode = 0);
// Instance files: 64-byte records of one matrix each.
int LoadVegetation(TTerrain* terrain, const std::string& path, int layer);
int SaveVegetation(TTerrain* terrain, const std::string& path, int layer);
void SetVegetationCollisionType(TTerrain* terrain, int layer, int type);
// Also refreshes the cached view distances.
void SetVegetationViewDistance(TTerrain* terrain, int layer, float distance);
// 0: layers with castshadows 2 cast shadows; 1: castshadows 1 and 2; else none.
void SetVegetationShadowMode(int mode);

} // namespace vantor
