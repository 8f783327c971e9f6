#pragma once
// The sky's picture: a blue dome brightening to a hazy horizon, the sun's
// glow where the demo's sun stands, and drifting fair-weather clouds.

#include "sky_cubemap.h"

namespace datagen {

// Colour (0..1) seen along a unit direction, +Y up.
vantor::TVec3 SkyColor(const vantor::TVec3& direction);

TCubeFaces PaintSkyFaces(int size);

} // namespace datagen
