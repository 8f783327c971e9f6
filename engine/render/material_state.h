#pragma once
// The GL state of drawing with a material: its textures on their units,
// blending, depth, culling, stipple, colour, and the shader environment.

namespace vantor {

class TMaterial;

// Nothing happens without a GL context.
void EnableMaterial(TMaterial& material);
void DisableMaterial(TMaterial& material);

} // namespace vantor
