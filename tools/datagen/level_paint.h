#pragma once
// The level's painted materials. Each image tiles and covers the number of
// metres given beside it, which the level's texture scales match. Heights are
// in texels: a strength of 0.5 gives the normal maps their true slopes.

#include "procedural_texture.h"

namespace datagen {

// Square limestone slabs with grout, 4 x 4 of them.
constexpr float kFloorMetres = 4;
TProceduralImage PaintFloorTiles(int size);

// Sandstone blocks in running bond, 6 courses of 3.
constexpr float kWallMetres = 2;
TProceduralImage PaintAshlarWall(int size);

// Pale veined stone for columns, arches and mouldings.
constexpr float kStoneMetres = 1;
TProceduralImage PaintSmoothStone(int size);

// A compass rose inlaid in coloured marble, centred on the image; it does
// not tile. The image spans the rose's diameter.
constexpr float kRoseMetres = 2.8f;
TProceduralImage PaintCompassRose(int size);

// Short grass with bare patches, around the courtyard.
constexpr float kGrassMetres = 4;
TProceduralImage PaintGrass(int size);

} // namespace datagen
