/*
 * Tests ProcessShaderIncludes, which replaces include lines with the expanded text of the named
 * files, without a GL context. Each fixture starts the engine, clears the global IncludeFailed
 * flag and captures standard output into a TShaderLogCapture, restoring the old writer in
 * TearDown. Cases cover directives in any letter case, names found from the including file's
 * folder or through the abstract index, and refused expansions: missing files, a file including
 * itself directly or through others, deep nesting, oversized output and too many files, each of
 * which sets IncludeFailed and logs a warning.
 */
#include "render/shader.h"
#include "support/test_support.h"

#include "shader_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace vantor {
namespace {

class ShaderIncludeTest : public ::testing::Test {
  protected:
    // IncludeFailed is global and is not cleared by the calls themselves in these tests, so it is
    // reset before and after each test.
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
    // Each source line is copied with a newline after it, and each include line becomes the
    // included expansion plus a newline. deeper gives "Deep\n", parts gives "Part One\nDeep\n\n",
    // and main adds one more newline after that. The directive's letter case, the name's case, the
    // text after the quote and the "\r" do not matter.
    EXPECT_EQ(ProcessShaderIncludes(Path("sub/main.vert")), "first\nPart One\nDeep\n\n\nlast\n");
    EXPECT_EQ(IncludeFailed, 0);
}

TEST_F(ShaderIncludeTest, AbstractNamesAreFoundThroughTheIndex) {
    dir_.Write("lib/Common.glsl", "common()");
    dir_.Write("main.frag", "include abstract::common.glsl\nmain()");
    RegisterAbstractPath(Path("lib"));
    // The abstract name resolves through the index to lib/Common.glsl despite the different case,
    // and the name needs no quotes.
    EXPECT_EQ(ProcessShaderIncludes(Path("main.frag")), "common()\n\nmain()\n");
}

TEST_F(ShaderIncludeTest, LoneKeywordAndOtherLinesAreCopiedInTheirOwnCase) {
    dir_.Write("a.vert", "include\n#define X Include\nIncludeMe x\n");
    // A bare include with no name, and lines where the word is not a leading keyword followed by a
    // name, stay exactly as written.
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
    // Each case must finish and set the flag. With no files at all, main.vert itself is missing.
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
    // Exactly one line is logged: a file that includes itself is reported once, not once per
    // level.
    EXPECT_EQ(std::count(log_->lines.begin(), log_->lines.end(), '\n'), 1);
    EXPECT_NE(log_->lines.find("main.vert\" includes itself."), std::string::npos);
}

// Files 0..levels-1 each include the next one twice; the last holds `leaf`.
std::vector<std::pair<std::string, std::string>> Doubling(int levels, const std::string& leaf) {
    // Pastes the leaf 2^levels times. For levels 5, main includes f1 twice, each f1 includes f2
    // twice, and so on, so f5 appears 32 times.
    std::vector<std::pair<std::string, std::string>> files;
    for (int i = 0; i < levels; ++i) {
        const std::string next = "include f" + std::to_string(i + 1) + ".glsl\n";
        files.emplace_back(i == 0 ? "main.vert" : "f" + std::to_string(i) + ".glsl", next + next);
    }
    files.emplace_back("f" + std::to_string(levels) + ".glsl", leaf);
    return files;
}

// count copies of line, each followed by a newline.
std::string Lines(int count, const std::string& line) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += line + "\n";
    return text;
}

// main.vert then f1 to f(length-1), each including the next. The last names a file that is never
// written, so the depth warning shows that nesting was refused before that file was looked up.
std::vector<std::pair<std::string, std::string>> Chain(int length) {
    std::vector<std::pair<std::string, std::string>> files = {{"main.vert", "include f1.glsl\n"}};
    for (int i = 1; i < length; ++i)
        files.emplace_back("f" + std::to_string(i) + ".glsl",
                           "include f" + std::to_string(i + 1) + ".glsl\n");
    return files;
}

TEST_F(ShaderIncludeTest, ExpansionsThatWouldNotEndOrGrowWithoutBoundAreRefused) {
    struct Case {
        const char* label;
        std::vector<std::pair<std::string, std::string>> files;
        const char* warning;
    };
    // Doubling text pastes 16384 lines of 15 bytes, 245760 bytes, 32 times, which is over 7.8
    // million bytes against the 4194304 limit. Doubling files with 12 levels opens 2+4+...+4096,
    // or 8190, files. In the branching cycle, B.GLSL and b.glsl are one file, and b leads back to
    // a. The ./x/../ form must be recognised as main.vert, though no x folder is written.
    const Case cases[] = {
        {"itself twice",
         {{"main.vert", "include main.vert\ninclude main.vert\n"}},
         "main.vert\" includes itself."},
        {"branching cycle",
         {{"main.vert", "include a.glsl\ninclude a.glsl\n"},
          {"a.glsl", "include B.GLSL\ninclude b.glsl\n"},
          {"b.glsl", "x\ninclude a.glsl\ninclude main.vert\n"}},
         "a.glsl\" includes itself."},
        {"itself by another name",
         {{"main.vert", "include ./x/../main.vert\n"}},
         "includes itself."},
        {"straight chain past the depth", Chain(40), "is nested too deeply."},
        {"doubling text", Doubling(5, Lines(1 << 14, "float x = 0.0;")),
         "expands to more than 4194304"},
        {"doubling files", Doubling(12, ""), "includes more than 1024 files."},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        for (const auto& [name, text] : c.files)
            dir.Write(name, text);
        // Reset per case so each case's flag and log stand alone.
        IncludeFailed = 0;
        log_->lines.clear();
        ProcessShaderIncludes(dir.str() + "/main.vert");
        EXPECT_EQ(IncludeFailed, 1) << c.label;
        EXPECT_NE(log_->lines.find(c.warning), std::string::npos)
            << c.label << ": " << log_->lines.substr(0, 200);
    }
}

TEST_F(ShaderIncludeTest, AFileMayBeIncludedTwiceOutsideItsOwnChain) {
    dir_.Write("main.vert", "include a.glsl\ninclude a.glsl\n");
    dir_.Write("a.glsl", "include b.glsl\nA");
    dir_.Write("b.glsl", "B");
    // Being included twice is allowed when neither copy sits inside its own chain. b gives "B\n",
    // a gives "B\n\nA\n", and each include in main adds a newline after it.
    EXPECT_EQ(ProcessShaderIncludes(Path("main.vert")), "B\n\nA\n\nB\n\nA\n\n");
    EXPECT_EQ(IncludeFailed, 0);
}

} // namespace
} // namespace vantor
