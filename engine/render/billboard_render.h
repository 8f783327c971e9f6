#pragma once
// The GL side of vegetation billboards: rendering a model's six views into
// its atlases, drawing queued billboard surfaces, and debug boxes.

#include "math/aabb.h"

#include <vector>

namespace vantor {

class TSurface;
class TTexture;

// The atlases are 1024 × 512: four side views below, top and bottom above,
// 256 × 256 each.
inline constexpr int kBillboardAtlasWidth = 1024, kBillboardAtlasHeight = 512;

// Renders the surfaces (model space) from the six views into the colour
// atlas (alpha = coverage) and the normal atlas; the camera pass's buffer,
// matrices and state are kept. False without a GL context or buffer.
bool RenderBillboardTextures(const std::vector<TSurface*>& surfaces, TTexture& colour,
                             TTexture& normal);
// Half the largest extent of the surfaces' union box: a view's half size.
float BillboardHalfSize(const std::vector<TSurface*>& surfaces);
// Draws the surfaces in the given order with the billboard shader, the
// atlases on units 0 and 1 and alpha testing. Returns the draw calls made.
int DrawBillboardSurfaces(const std::vector<TSurface*>& surfaces, TTexture* colour,
                          TTexture* normal, float meshrange, float viewrange);
// The box as green lines with the guide shader.
void DrawGuideBox(const TAABB& box);

} // namespace vantor
