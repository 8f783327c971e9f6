// The terrain's shader files, with the definitions the terrain builds them
// from, pass the reference GLSL compiler for every header the engine can
// inject.
#include "render/shader.h"
#include "support/test_support.h"
#include "terrain/terrain_shader_defines.h"

#include "render/shader_fixture.h"

#include <gtest/gtest.h>

namespace vantor::test {
namespace {

// One program to check: engine shader paths for the vertex and fragment stages, and the defines
// placed ahead of both sources.
struct TTerrainProgram {
    const char* vert;
    const char* frag;
    std::string defines;
};

// Each per-layer array is filled with one value, so a set turns a feature on or off for every
// layer at once.
TTerrainShaderFlags Flags(bool diffuse, bool bump, bool vertical, bool fit, int mode, bool holes,
                          bool base) {
    TTerrainShaderFlags f;
    f.diffuse.fill(diffuse), f.bump.fill(bump), f.vertical.fill(vertical), f.fit.fill(fit);
    f.mode = mode, f.visibility = holes, f.basetexture = base;
    return f;
}

// Builds eight programs: six flag sets on the terrain fragment shader, with the vertex program
// picked by each set's mode, then the shadow pair twice.
std::vector<TTerrainProgram> TerrainPrograms() {
    std::vector<TTerrainProgram> programs;
    const TTerrainShaderFlags sets[] = {
        Flags(false, false, false, false, 0, false, false),
        Flags(true, false, false, false, 0, false, false),
        Flags(true, true, true, false, 0, true, false),
        Flags(true, true, false, true, 0, false, true),
        Flags(true, true, true, true, 1, true, true),
        Flags(false, false, false, false, 1, false, false),
    };
    for (const TTerrainShaderFlags& f : sets)
        programs.push_back(
            {TerrainVertexProgram(f.mode), "abstract::terrain.frag", TerrainShaderDefines(f, 2)});
    // The shadow pair is built once without VX_VISIBILITYMAP and once with it.
    for (const char* holes : {"", "#define VX_VISIBILITYMAP\n"})
        programs.push_back(
            {"abstract::terrain_shadow.vert", "abstract::terrain_shadow.frag", holes});
    return programs;
}

class TerrainShaderFilesTest : public ::testing::TestWithParam<TShaderCaps> {
  protected:
    void SetUp() override { RegisterEngineShaders(); }
    TempDir dir_;
};

TEST_P(TerrainShaderFilesTest, EveryFlagSetCompilesAndLinksOffline) {
    // The capabilities of the current parameter apply only while caps is alive, so they cover
    // every program in the loop.
    TScopedShaderCaps caps(GetParam());
    int n = 0;
    for (const TTerrainProgram& program : TerrainPrograms()) {
        SCOPED_TRACE(program.defines);
        const std::string header = ShaderHeader(program.defines, 120);
        // -l links all the stage files given into one program; -D defines gl_InstanceIDARB as 0
        // for the offline compile.
        std::vector<std::string> argv = {"glslangValidator", "-l", "-Dgl_InstanceIDARB=0"};
        for (const auto& [path, ext] :
             {std::pair{program.vert, ".vert"}, std::pair{program.frag, ".frag"}}) {
            // The failure counter is reset before each stage, so a failed include is caught in the
            // stage that caused it, and the assertion stops the test there.
            IncludeFailed = 0;
            const std::string source = header + ProcessShaderIncludes(path);
            ASSERT_EQ(IncludeFailed, 0);
            // n is shared across programs, so every file name is unique (p0.vert, p1.frag, ...).
            // The extension tells glslangValidator which stage the file holds.
            argv.push_back(dir_.Write("p" + std::to_string(n++) + ext, source));
        }
        EXPECT_EQ(RunProgram(argv, dir_.str()), 0);
    }
}

// One instantiation per entry of kShaderCapCombos, each named by its label.
INSTANTIATE_TEST_SUITE_P(Caps, TerrainShaderFilesTest, ::testing::ValuesIn(kShaderCapCombos),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace vantor::test
