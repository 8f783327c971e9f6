#pragma once
// Cube maps for the sky: face directions as OpenGL samples them, and the
// DDS cube map file.

#include "assets/pixmap.h"
#include "math/math.h"

#include <array>
#include <string>

namespace datagen {

// Faces in DDS and GL order: +X, -X, +Y, -Y, +Z, -Z.
using TCubeFaces = std::array<vantor::Ref<vantor::TPixmap>, 6>;

// The direction that a cube map lookup maps onto texel coordinates (s, t)
// (0..1, t along the rows) of a face; not normalised.
vantor::TVec3 CubeDirection(int face, float s, float t);

// Six equal square faces, uncompressed with full mip chains. Each face is
// laid out exactly as the engine's own DDS writer lays out a 2D texture, so
// that writer does the pixel and mipmap work.
bool SaveCubeDDS(const TCubeFaces& faces, const std::string& path);

} // namespace datagen
