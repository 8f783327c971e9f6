#pragma once
// The vegetation set's shapes, each at a level of detail: 0 is the finest.
// Every model stands on its origin with +y up.

#include "shape_mesh.h"

namespace datagen {

inline constexpr int kVegetationLevels = 3;

// A tuft of crossed blades (drawn from both sides).
TShapeMesh GrassTuft(int level);
// A round, lumpy bush.
TShapeMesh Bush(int level);
// The tree's trunk and its crown of foliage.
TShapeMesh TreeTrunk(int level);
TShapeMesh TreeCrown(int level);

} // namespace datagen
