#include "render/shader.h"
#include "support/test_support.h"

#include "shader_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vantor {
namespace {

class ShaderIncludeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitializeEngine();
        IncludeFailed = 0;
        log_ = test::TShaderLogCapture::Install(&old_);
    }
    void TearDown() override {
        SetStandardOutput(std::move(old_));
        IncludeFailed = 0;
    }
    std::string Path(const std::string& relative) const { return dir_.str() + "/" + relative; }

    test::TempDir dir_;
    test::TShaderLogCapture* log_ = nullptr;
    std::unique_ptr<TTextLineWriter> old_;
};

TEST_F(ShaderIncludeTest, DirectiveIsReplacedByTheFileFromTheIncludersFolder) {
    dir_.Write("sub/main.vert", "first\n  InClUdE   \"Parts.GLSL\"  ignored\r\nlast");
    dir_.Write("sub/parts.glsl", "Part One\ninclude \"deeper.glsl\"\n");
    dir_.Write("sub/deeper.glsl", "Deep");
    EXPECT_EQ(ProcessShaderIncludes(Path("sub/main.vert")), "first\nPart One\nDeep\n\n\nlast\n");
    EXPECT_EQ(IncludeFailed, 0);
}

TEST_F(ShaderIncludeTest, AbstractNamesAreFoundThroughTheIndex) {
    dir_.Write("lib/Common.glsl", "common()");
    dir_.Write("main.frag", "include abstract::common.glsl\nmain()");
    RegisterAbstractPath(Path("lib"));
    EXPECT_EQ(ProcessShaderIncludes(Path("main.frag")), "common()\n\nmain()\n");
}

TEST_F(ShaderIncludeTest, LoneKeywordAndOtherLinesAreCopiedInTheirOwnCase) {
    dir_.Write("a.vert", "include\n#define X Include\nIncludeMe x\n");
    EXPECT_EQ(ProcessShaderIncludes(Path("a.vert")), "include\n#define X Include\nIncludeMe x\n");
}

struct TBrokenInclude {
    const char* label;
    std::vector<std::pair<const char*, const char*>> files;
};

class ShaderIncludeFailureTest : public ShaderIncludeTest,
                                 public ::testing::WithParamInterface<TBrokenInclude> {};

TEST_P(ShaderIncludeFailureTest, SetsTheFailureFlagWithoutEndlessRecursion) {
    for (const auto& [name, text] : GetParam().files)
        dir_.Write(name, text);
    ProcessShaderIncludes(Path("main.vert"));
    EXPECT_EQ(IncludeFailed, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShaderIncludeFailureTest,
    ::testing::Values(TBrokenInclude{"missing_file", {}},
                      TBrokenInclude{"missing_include", {{"main.vert", "include gone.glsl\n"}}},
                      TBrokenInclude{"self_include", {{"main.vert", "include main.vert\n"}}},
                      TBrokenInclude{"cycle",
                                     {{"main.vert", "include a.glsl\n"},
                                      {"a.glsl", "include b.glsl\n"},
                                      {"b.glsl", "include a.glsl\n"}}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ShaderIncludeTest, CycleIsReportedOnce) {
    dir_.Write("main.vert", "include main.vert\n");
    ProcessShaderIncludes(Path("main.vert"));
    EXPECT_EQ(std::count(log_->lines.begin(), log_->lines.end(), '\n'), 1);
    EXPECT_NE(log_->lines.find("main.vert\" is nested too deeply."), std::string::npos);
}

} // namespace
} // namespace vantor
