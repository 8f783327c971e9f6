#pragma once
// The engine-wide values that every program receives when it is made
// current. The passes that own them (cameras, buffers, materials, terrain,
// vegetation) write them here; the shader module only reads them.

#include "math/math.h"

namespace vantor {

class TCamera;

struct TShaderEnvironment {
    TCamera* camera = nullptr; // the camera being rendered; null outside a camera pass
    // The current render buffer; 0 means the display's size.
    int bufferwidth = 0, bufferheight = 0;
    // The current material's shading constants.
    float bumpscale = 1.0f, specular = 1.0f, gloss = 0.5f;
    // The terrain most recently initialised or scaled.
    TVec3 terrainscale{1, 1, 1};
    float terrainsize = 0;
    float vegetationviewdistance = 0, vegetationheight = 0;
};

TShaderEnvironment& ShaderEnvironment();

} // namespace vantor
