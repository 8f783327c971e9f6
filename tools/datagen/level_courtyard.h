#pragma once
// The demo's level: a paved courtyard inside an arcade of columns and
// round arches on low walls, with a walkway, an outer wall and a lawn. The
// centre (where the character stands) is clear; the floor is at y = 0.

#include "level_mesh.h"

#include <vector>

namespace datagen {

// Surfaces named after their materials: "courtyard_floor", "courtyard_wall",
// "courtyard_stone" (two surfaces: columns and trim), "courtyard_grass" and
// "courtyard_rose" (an inlay under the character).
std::vector<TLevelSurface> BuildCourtyard();

} // namespace datagen
