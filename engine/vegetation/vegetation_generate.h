#pragma once
// Scattering a layer's instances over its terrain by the layer's density,
// scale and tilt variation, and slope and height limits.

namespace vantor {

class TTerrain;

// Mode 1 stands each instance on the terrain normal, mode 0 upright with the
// layer's random tilt. Nothing is placed when the density is not positive.
// Returns the number of instances added.
int GenerateVegetation(TTerrain& terrain, int layer, int mode);

} // namespace vantor
