#pragma once
// What the terrain shader is built from: 23 on/off flags (which also index
// the cache of built programs) and the definitions they give, in the order
// the shader files expect.

#include <array>
#include <cstdint>
#include <string>

namespace vantor {

struct TTerrainShaderFlags {
    std::array<bool, 5> diffuse{}, bump{}, vertical{}, fit{};
    // 0 drawing, 1 the colour map seen from above.
    int mode = 0;
    bool visibility = false;
    bool basetexture = false;
};

// The cache index: diffuse, bump and vertical flags (bits 0 ... 14), the
// mode (15), the visibility map (16), the base texture (17), fit (18 ... 22).
std::uint32_t TerrainShaderKey(const TTerrainShaderFlags& flags);
std::string TerrainShaderDefines(const TTerrainShaderFlags& flags, int lightquality);
// "abstract::terrain.vert" for mode 0, "abstract::terrain_flat.vert" for 1.
const char* TerrainVertexProgram(int mode);

} // namespace vantor
