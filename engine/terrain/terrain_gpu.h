#pragma once
// A terrain's GPU side, made on its first draw (terrains without a GL
// context never have one): the height texture (unit 15, nearest), the alpha
// texture (unit 13), the visibility texture (unit 11, only while tiles are
// hidden) and the material that draws the patches with them. Before each
// draw the rectangles the terrain marked as changed are uploaded and
// cleared. Normals are worked out from the heights by the vertex program,
// so a height edit needs no other pass.

#include "assets/material.h"
#include "assets/texture.h"
#include "render/buffer.h"
#include "scene/entity_part.h"

namespace vantor {

class TTerrain;

struct TTerrainGPU : TEntityPart {
    static constexpr int kColorMapUnit = 10, kVisibilityUnit = 11, kBaseUnit = 12, kAlphaUnit = 13,
                         kHeightUnit = 15;

    Ref<TTexture> heightmap, alphatexture, visibilitytexture;
    Ref<TMaterial> material;
    // The layers seen from above (GenerateColorMap), on unit 10.
    Ref<TBuffer> colormapbuffer;

    void Free(TEntity&) override;
};

// The terrain's GPU side brought up to date; null without a GL context or
// when a texture cannot be made.
TTerrainGPU* UpdateTerrainGPU(TTerrain& terrain);
// Null until the first draw.
TTerrainGPU* FindTerrainGPU(const TTerrain& terrain);

} // namespace vantor
