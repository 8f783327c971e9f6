// Holes for the engine's own ground queries.
#include "terrain/terrain.h"

namespace vantor {

bool TTerrain::SolidAt(const TVec3& worldpoint) const {
    return !HasVisibilityMap() || GetVisibilityAtPoint(worldpoint.x, worldpoint.z) != 0;
}

} // namespace vantor
