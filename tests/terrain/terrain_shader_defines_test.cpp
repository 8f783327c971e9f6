// The terrain shader's definitions and the cache index of its flags.
#include "terrain/terrain_shader_defines.h"

#include <gtest/gtest.h>

#include <set>

namespace vantor::test {
namespace {

TEST(TerrainShaderDefines, EveryLineInItsPlace) {
    TTerrainShaderFlags f;
    f.visibility = f.basetexture = true;
    f.diffuse = {true, false, true, false, true};
    f.bump = {true, true, false, false, true}; // layer 1's bump has no diffuse
    f.fit = {false, true, false, false, true};
    f.vertical = {false, false, true, true, false};
    f.mode = 1;
    // As the expected text shows, layer i's diffuse is texture 2i and its bump is 2i + 1. A bump
    // is listed only if its diffuse is too, and fit gives BLEND. The base texture and the
    // variation map both use texture12, and the second argument becomes the light quality.
    EXPECT_EQ(TerrainShaderDefines(f, 2), "#define VX_TERRAINLAYERS 5\n"
                                          "#define VX_VISIBILITYMAP\n"
                                          "#define VX_BASETEXTURE texture12\n"
                                          "#define VX_LAYER0 texture0\n"
                                          "#define VX_BUMPMAP0 texture1\n"
                                          "#define VX_LAYER2 texture4\n"
                                          "#define VX_LAYER4 texture8\n"
                                          "#define VX_BUMPMAP4 texture9\n"
                                          "#define VX_BLEND1\n"
                                          "#define VX_BLEND4\n"
                                          "#define VX_VARIATIONMAP texture12\n"
                                          "#define VX_LIGHTQUALITY 2\n"
                                          "#define VX_LAYER2_VERTICAL\n"
                                          "#define VX_LAYER3_VERTICAL\n"
                                          "#define VX_RENDERTERRAINCOLORMAP\n");
    // With no flags set, only the layer count, the variation map and the light quality remain.
    EXPECT_EQ(TerrainShaderDefines(TTerrainShaderFlags{}, 0),
              "#define VX_TERRAINLAYERS 5\n#define VX_VARIATIONMAP texture12\n"
              "#define VX_LIGHTQUALITY 0\n");
    // The argument picks the vertex program.
    EXPECT_STREQ(TerrainVertexProgram(0), "abstract::terrain.vert");
    EXPECT_STREQ(TerrainVertexProgram(1), "abstract::terrain_flat.vert");
}

// There are five diffuse flags, five bump, five vertical, then mode, visibility and basetexture,
// then five fit: 23 in all. Set alone, each must give exactly its own bit, in this order.
TEST(TerrainShaderDefines, EachOfTheTwentyThreeFlagsHasItsOwnBit) {
    std::set<std::uint32_t> keys;
    for (int bit = 0; bit < 23; ++bit) {
        TTerrainShaderFlags f;
        if (bit < 5)
            f.diffuse[bit] = true;
        else if (bit < 10)
            f.bump[bit - 5] = true;
        else if (bit < 15)
            f.vertical[bit - 10] = true;
        else if (bit == 15)
            f.mode = 1;
        else if (bit == 16)
            f.visibility = true;
        else if (bit == 17)
            f.basetexture = true;
        else
            f.fit[bit - 18] = true;
        EXPECT_EQ(TerrainShaderKey(f), 1u << bit) << bit;
    }
}

} // namespace
} // namespace vantor::test
