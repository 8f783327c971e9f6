/*
 * Tests for the FBX-to-GMF and DAE-to-GMF converters, which run tool programs found in the
 * converter folder. The fixture points that folder at a temporary directory. Each test writes
 * shell scripts there under the tools' names, then writes model.fbx into a second directory and
 * works out its .gmf path. Results are judged by the return value, the contents of the .gmf file
 * and the captured log lines. TearDown clears the converter folder.
 */
#include "assets/converters.h"
#include "geometry/geometry_fixture.h"
#include "platform/filesystem.h"
#include "support/test_support.h"

#include <filesystem>

namespace vantor::test {
namespace {

namespace fs = std::filesystem;

// A tools folder with shell-script converters written per test.
class ConverterTest : public GeometryTest {
  protected:
    void SetUp() override {
        GeometryTest::SetUp();
        SetConverterFolder(tools.str());
        source = LowerAscii(data.Write("model.fbx", "fbx"));
        gmf = StripExt(source) + ".gmf";
    }
    void TearDown() override {
        SetConverterFolder("");
        GeometryTest::TearDown();
    }
    void Tool(const std::string& name, const std::string& body) {
        const std::string p = tools.Write(name, "#!/bin/sh\n" + body);
        // Without owner execute permission the script could not be run as a tool.
        fs::permissions(p, fs::perms::owner_all);
    }
    // An old GMF, older than the source.
    void OldGmf() {
        data.Write("model.gmf", "old");
        // Backdating the GMF by an hour makes it stale, so the conversion goes ahead.
        fs::last_write_time(gmf, fs::last_write_time(source) - std::chrono::hours(1));
    }
    TempDir tools, data;
    std::string source, gmf;
};

// ${1%.*} strips the last extension of the first argument, so the tool writes "new" next to the
// source. It then prints one line to stdout and one to stderr.
constexpr const char* kWriteGmf =
    "echo new > \"${1%.*}.gmf\"\necho converted \"$1\"\necho note >&2\n";

TEST_F(ConverterTest, ConvertsAndLogsOutputThenErrors) {
    Tool("fbx2gmf", kWriteGmf);
    OldGmf();
    EXPECT_EQ(ConvertFBXToGMF(source), 1);
    EXPECT_EQ(ReadFile(gmf), "new\n");
    const std::vector<std::string> expected = {"Converting mesh \"" + source + "\"...",
                                               "converted " + source, "note"};
    // The log holds the header, then the tool's stdout, then its stderr.
    EXPECT_EQ(log->lines, expected);
    EXPECT_EQ(fs::directory_iterator(data.path()) == fs::directory_iterator(), false);
    // Only model.fbx and model.gmf are left in the data folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(data.path()), fs::directory_iterator()), 2);
}

TEST_F(ConverterTest, FailedConversionKeepsTheOldFile) {
    Tool("fbx2gmf", "exit 1\n");
    OldGmf();
    // A tool that exits with 1 makes the converter return 0 and logs the source's name.
    EXPECT_EQ(ConvertFBXToGMF(source), 0);
    EXPECT_EQ(Logged("Warning: Failed to convert \"" + source + "\"."), 1);
    EXPECT_EQ(ReadFile(gmf), "old");
}

TEST_F(ConverterTest, MissingConverterKeepsTheOldFile) {
    OldGmf();
    EXPECT_EQ(ConvertFBXToGMF(source), 0);
    // The warning names the tool with a .exe suffix.
    EXPECT_EQ(Logged("Warning: fbx2gmf.exe not found."), 1);
    EXPECT_EQ(ReadFile(gmf), "old");
}

TEST_F(ConverterTest, NewerGmfIsKept) {
    Tool("fbx2gmf", "exit 1\n");
    data.Write("model.gmf", "current");
    fs::last_write_time(gmf, fs::last_write_time(source) + std::chrono::hours(1));
    // The tool here would exit with 1, so the 1 returned shows that it was never run.
    EXPECT_EQ(ConvertFBXToGMF(source), 1);
    EXPECT_EQ(Logged("Converted GMF file is newer than source file.  No conversion will be "
                     "performed."),
              1);
    EXPECT_EQ(ReadFile(gmf), "current");
}

TEST_F(ConverterTest, FloodedOutputDoesNotBlock) {
    // Each stream carries 204800 bytes, far more than a typical pipe buffer holds, so the run
    // completes only if both streams are drained while the tool runs.
    Tool("fbx2gmf", "head -c 204800 /dev/zero | tr '\\0' 'x' | fold -w 100; echo\n"
                    "head -c 204800 /dev/zero | tr '\\0' 'y' | fold -w 100 >&2; echo >&2\n" +
                        std::string(kWriteGmf));
    EXPECT_EQ(ConvertFBXToGMF(source), 1);
    // 204800 bytes folded at 100 characters make 2048 full lines per stream. The trailing echo
    // ends the last one.
    EXPECT_EQ(Logged(std::string(100, 'x')), 2048);
    EXPECT_EQ(Logged(std::string(100, 'y')), 2048);
}

TEST_F(ConverterTest, DaeGoesThroughFbx) {
    // The DAE tool writes its FBX output to its second argument, and only when the third argument
    // is 0.
    Tool("dae2fbx", "[ \"$3\" = 0 ] && echo fbx > \"$2\"\n");
    Tool("fbx2gmf", kWriteGmf);
    const std::string dae = LowerAscii(data.Write("scene.dae", "dae"));
    EXPECT_EQ(ConvertDAEToGMF(dae), 1);
    EXPECT_EQ(ReadFile(StripExt(dae) + ".fbx"), "fbx\n");
    EXPECT_EQ(ReadFile(StripExt(dae) + ".gmf"), "new\n");

    const std::string broken = LowerAscii(data.Write("broken.dae", "dae"));
    Tool("dae2fbx", "exit 3\n");
    // The DAE step exits with 3, so no FBX is made, 0 is returned and the warning names the .dae
    // file.
    EXPECT_EQ(ConvertDAEToGMF(broken), 0);
    EXPECT_EQ(Logged("Warning: Failed to convert \"" + broken + "\"."), 1);
}

} // namespace
} // namespace vantor::test
