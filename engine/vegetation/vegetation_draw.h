#pragma once
// Vegetation in a camera pass: the tree walk fills each layer's batches of
// its levels of detail, then they are drawn and emptied.

namespace vantor {

class TCamera;
class TQuadTree;
class TWorld;
struct TVegetationStatistics;

// What ordinary cameras drew of the world's vegetation in its last render:
// instances drawn as meshes and the draw calls of their batches.
TVegetationStatistics VegetationStatistics(TWorld& world);

// A layer's batches: one per level of detail.
inline constexpr int kVegetationLODs = 8;

// The level of detail for an instance `distance` away, clamped to the
// layer's levels; the last one when lodDistance <= 0; -1 without levels.
int VegetationLOD(float distance, float lodDistance, int lodcount);
// Draws and empties the batches the tree walk filled.
void DrawVegetationBatches(TQuadTree& tree, bool shadowPass);
// The vegetation of every terrain of the camera's world.
void DrawVegetation(TCamera& camera, bool shadowPass);
// Fills the renderer's vegetation hook.
void RegisterVegetationDrawing();

} // namespace vantor
