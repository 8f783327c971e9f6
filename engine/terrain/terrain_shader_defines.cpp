/*
 * Turns terrain shader flags into a cache key and into the preprocessor text the terrain programs
 * are compiled with. The key puts each flag in its own bit: diffuse in 0-4, bump in 5-9, vertical
 * in 10-14, mode in 15, visibility in 16, base texture in 17 and fit in 18-22. The light quality
 * is not in the key, so callers add it themselves.
 */
#include "terrain/terrain_shader_defines.h"

namespace vantor {

std::uint32_t TerrainShaderKey(const TTerrainShaderFlags& f) {
    std::uint32_t key = 0;
    for (int i = 0; i < 5; ++i) {
        key |= std::uint32_t(f.diffuse[i]) << i;
        key |= std::uint32_t(f.bump[i]) << (5 + i);
        key |= std::uint32_t(f.vertical[i]) << (10 + i);
        key |= std::uint32_t(f.fit[i]) << (18 + i);
    }
    // Only mode 1 sets a bit, so every other mode shares a key with mode 0, just as
    // TerrainVertexProgram uses the flat program only for mode 1.
    key |= std::uint32_t(f.mode == 1) << 15;
    key |= std::uint32_t(f.visibility) << 16;
    key |= std::uint32_t(f.basetexture) << 17;
    return key;
}

std::string TerrainShaderDefines(const TTerrainShaderFlags& f, int lightquality) {
    std::string text = "#define VX_TERRAINLAYERS 5\n";
    if (f.visibility) text += "#define VX_VISIBILITYMAP\n";
    if (f.basetexture) text += "#define VX_BASETEXTURE texture12\n";
    for (int i = 0; i < 5; ++i) {
        // A layer without a diffuse texture gets no defines, not even for its bump map.
        if (!f.diffuse[i]) continue;
        const std::string n = std::to_string(i);
        // Layer 2 gives "#define VX_LAYER2 texture4" and, with a bump map, "#define VX_BUMPMAP2
        // texture5".
        text += "#define VX_LAYER" + n + " texture" + std::to_string(2 * i) + "\n";
        if (f.bump[i])
            text += "#define VX_BUMPMAP" + n + " texture" + std::to_string(2 * i + 1) + "\n";
    }
    for (int i = 0; i < 5; ++i)
        if (f.fit[i]) text += "#define VX_BLEND" + std::to_string(i) + "\n";
    // The variation map reads texture12, the same unit as the base texture.
    text += "#define VX_VARIATIONMAP texture12\n";
    // A space before the number: run together it would name another macro.
    text += "#define VX_LIGHTQUALITY " + std::to_string(lightquality) + "\n";
    for (int i = 0; i < 5; ++i)
        if (f.vertical[i]) text += "#define VX_LAYER" + std::to_string(i) + "_VERTICAL\n";
    if (f.mode == 1) text += "#define VX_RENDERTERRAINCOLORMAP\n";
    return text;
}

const char* TerrainVertexProgram(int mode) {
    return mode == 1 ? "abstract::terrain_flat.vert" : "abstract::terrain.vert";
}

} // namespace vantor
