#pragma once
// The camera side of a world render: every camera of the current world
// draws into the current render buffer.

namespace vantor {

class TCamera;
class TWorld;
struct TPlane;

// Meshes, emitters, terrain, coronas, spot, point and directional lights, vegetation.
inline constexpr int kDefaultRenderMask = 45843;
// The render mask bit that draws vegetation.
inline constexpr int kRenderMaskVegetation = 32768;

// mode: the render mask (entity class bits); 0 is the default mask.
void RenderWorld(int mode = 0);
// The world's render mask, the default one before the first render.
int RenderMask(const TWorld* world);
// The camera that began the last pass.
TCamera* CurrentCamera();
void SetCurrentCamera(TCamera* camera);
// Index 0 to 11; a null plane removes it.
void SetCameraClipPlane(TCamera* camera, int index, const TPlane* plane);
// The driver's instancing flags and pass size, read once when the renderer
// start-up has not set them yet.
void EnsureRenderCapabilities();

} // namespace vantor
