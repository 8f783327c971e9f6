// The engine's own shader files, expanded as the engine expands them, pass
// the reference GLSL compiler for every header the engine can inject.

#include "render/shader.h"
#include "support/test_support.h"

#include "shader_fixture.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

class ShaderFilesTest : public ::testing::TestWithParam<test::TShaderCaps> {
  protected:
    void SetUp() override { test::RegisterEngineShaders(); }
    test::TempDir dir_;
};

TEST_P(ShaderFilesTest, EveryProgramCompilesAndLinksOffline) {
    test::TScopedShaderCaps caps(GetParam());
    // Built once per parameter under the current flags, then put in front of each expanded stage
    // in the same way LoadShader builds its sources.
    const std::string header = ShaderHeader("", 120);
    int n = 0;
    for (const auto& program : test::kEngineShaderPrograms) {
        SCOPED_TRACE(program.vert + " " + program.frag);
        // -l links the stages given into one program. The -D definition replaces gl_InstanceIDARB
        // with 0 in the sources.
        std::vector<std::string> argv = {"glslangValidator", "-l", "-Dgl_InstanceIDARB=0"};
        for (const auto& [path, ext] :
             {std::pair{program.vert, ".vert"}, {program.frag, ".frag"}}) {
            // An empty path means the program has no stage of that kind.
            if (path.empty()) continue;
            // Cleared before each stage so that a failed include is pinned to this file.
            IncludeFailed = 0;
            const std::string source = header + ProcessShaderIncludes(path);
            ASSERT_EQ(IncludeFailed, 0);
            // n keeps growing across programs, so every written file has its own name. The suffix
            // tells the validator which stage the file holds.
            argv.push_back(dir_.Write("p" + std::to_string(n++) + ext, source));
        }
        EXPECT_EQ(test::RunProgram(argv, dir_.str()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Caps, ShaderFilesTest, ::testing::ValuesIn(test::kShaderCapCombos),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace vantor
