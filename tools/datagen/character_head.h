#pragma once
// Orbiton's head: one analytic surface, so that the mesh, the eyes set into
// it and the face painted on its texture all agree on where things are.

#include "shape_mesh.h"

namespace datagen {

// Point of the head for texture-like coordinates: u around (0 and 1 at the
// back, 0.5 at the face), v from the chin's pole (0) to the crown's (1).
vantor::TVec3 HeadPoint(float u, float v);
// Outward unit normal there.
vantor::TVec3 HeadNormal(float u, float v);

// Where the eye on the figure's left sits (the right one mirrors it).
constexpr float kEyeU = 0.5f - 0.066f, kEyeV = 0.54f;
constexpr float kEyeRadius = 0.036f;

// The head, skinned to the head bone; its texture coordinates take the
// region v0..v1 of the skin texture.
TShapeMesh HeadMesh(float v0, float v1);
// Both eyelids: domed discs over the eyes, their texture a square holding
// one eye in its inscribed circle.
TShapeMesh EyeLidMesh();

} // namespace datagen
