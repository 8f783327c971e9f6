// Paths as the engine sees them: "\" is a separator and names on disk are
// found without regard to ASCII case.

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/filesystem.h"
#include "support/test_support.h"

namespace vantor {
namespace {

using test::TempDir;

// Each case pairs one path helper with an input and its expected output, so all five helpers share
// one table. Backslashes count as separators, and StripSlash drops only one trailing separator
// ("a//" gives "a/") but leaves a lone "/" alone. ExtractExt looks only at the last component, so
// the dot in the folder "b.c" yields nothing, and a name ending in a dot has an empty extension.
TEST(FilesystemTest, PathPieces) {
    struct Case {
        std::string (*fn)(const std::string&);
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {StripSlash, "a/b/", "a/b"},
        {StripSlash, "a\\b\\", "a/b"},
        {StripSlash, "/", "/"},
        {StripSlash, "a//", "a/"},
        {ExtractDir, "a/b/c.txt", "a/b"},
        {ExtractDir, "a\\c.txt", "a"},
        {ExtractDir, "c.txt", ""},
        {StripDir, "a/b/c.txt", "c.txt"},
        {StripDir, "a\\c.txt", "c.txt"},
        {StripDir, "c.txt", "c.txt"},
        {ExtractExt, "a/b.c/d.Tar", "Tar"},
        {ExtractExt, "a/b.c/d", ""},
        {ExtractExt, "d.", ""},
        {StripExt, "a/b.c/d.txt", "a/b.c/d"},
        {StripExt, "a/b.c/d", "a/b.c/d"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.fn(c.in), c.out) << c.in;
    EXPECT_EQ(LowerAscii("AbC-\xC3\x84Z"), "abc-\xC3\x84z"); // UTF-8 bytes untouched
}

// Relative inputs resolve against the working directory, which is the temp folder here, and the
// names need not exist. ".." removes the previous component but stops at the root, so "/x/../../y"
// gives "/y" and "/.." gives "/". Repeated separators, "." and trailing separators disappear.
TEST(FilesystemTest, AbsolutePathNormalisesLexically) {
    TempDir tmp;
    test::ScopedWorkingDir cwd(tmp.str());
    const std::string here = CurrentDir();
    struct Case {
        const char* in;
        std::string out;
    };
    const Case cases[] = {
        {"", here},
        {"a/b", here + "/a/b"},
        {"a\\b\\..\\c", here + "/a/c"},
        {"./a//b/./", here + "/a/b"},
        {"/x//y/./z/", "/x/y/z"},
        {"/x/../../y", "/y"},
        {"/..", "/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AbsolutePath(c.in), c.out) << c.in;
}

// Both "ab.txt" and "AB.txt" exist, so the cases show how one is chosen. An exact match wins;
// otherwise the first candidate in byte order does, and "AB" sorts before "ab" because 'A' is 0x41
// and 'a' is 0x61. Once a component is not found, it and everything after it are kept as written,
// and ".." is not collapsed.
TEST(FilesystemTest, ResolveCaseFindsRealNames) {
    TempDir tmp;
    tmp.Write("Data/Textures/Grass.DDS", "g");
    tmp.Write("Data/ab.txt", "lower");
    tmp.Write("Data/AB.txt", "upper");
    test::ScopedWorkingDir cwd(tmp.str());
    const std::string root = tmp.str();
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"data/textures/grass.dds", "Data/Textures/Grass.DDS"},
        {"DATA\\TEXTURES\\grass.dds", "Data/Textures/Grass.DDS"},
        {root + "/data/textures/", root + "/Data/Textures/"},
        {"data/ab.txt", "Data/ab.txt"}, // exact match before folding
        {"data/AB.txt", "Data/AB.txt"},
        {"data/Ab.txt", "Data/AB.txt"}, // first of the sorted candidates
        {"data/NoSuch/File.X", "Data/NoSuch/File.X"},
        {"data/textures/../ab.txt", "Data/Textures/../ab.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveCase(c.in), c.out) << c.in;
}

// A link to the real file counts as a file, while a dangling link reports none. Lookup ignores
// case and accepts backslashes, and an empty path is none.
TEST(FilesystemTest, FileTypeFollowsLinksAndIgnoresCase) {
    TempDir tmp;
    const std::string file = tmp.Write("Dir/File.txt", "x");
    ASSERT_EQ(symlink(file.c_str(), (tmp.str() + "/good").c_str()), 0);
    ASSERT_EQ(symlink("missing", (tmp.str() + "/dangling").c_str()), 0);
    const std::string root = tmp.str();
    struct Case {
        std::string path;
        int type;
    };
    const Case cases[] = {
        {root + "/Dir/File.txt", FILETYPE_FILE},
        {root + "\\dir\\FILE.TXT", FILETYPE_FILE},
        {root + "/DIR", FILETYPE_DIR},
        {root + "/good", FILETYPE_FILE},
        {root + "/dangling", FILETYPE_NONE},
        {root + "/nothing", FILETYPE_NONE},
        {"", FILETYPE_NONE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileType(c.path), c.type) << c.path;
}

// Names sort by raw bytes: 'B' (0x42), '_' (0x5F), 'a', 'b', then the two-byte UTF-8 name, whose
// lead byte 0xC3 is highest. The folder is made as "D" and read as "d". A missing folder gives an
// empty list and sets ok to false.
TEST(FilesystemTest, ReadDirSortsByBytesAndReportsFailure) {
    TempDir tmp;
    for (const char* name : {"b", "B", "a", "_", "\xC3\xA4"})
        tmp.Write(std::string("D/") + name, "");
    bool ok = false;
    EXPECT_EQ(ReadDir(tmp.str() + "/d", &ok),
              (std::vector<std::string>{"B", "_", "a", "b", "\xC3\xA4"}));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(ReadDir(tmp.str() + "/missing", &ok).empty());
    EXPECT_FALSE(ok);
}

// After a case-folded ChangeDir, CurrentDir reports the folder's real-cased name. A missing folder
// returns false.
TEST(FilesystemTest, ChangeDirIgnoresCase) {
    TempDir tmp;
    tmp.Write("Data/x", "");
    test::ScopedWorkingDir cwd(tmp.str());
    EXPECT_TRUE(ChangeDir("DATA"));
    EXPECT_EQ(StripDir(CurrentDir()), "Data");
    EXPECT_FALSE(ChangeDir("missing"));
}

// Assumes the test binary is named vantor_tests. Joining with "/" shows ExecutableDir has no
// trailing separator.
TEST(FilesystemTest, ExecutableLocation) {
    EXPECT_EQ(StripDir(ExecutablePath()), "vantor_tests");
    EXPECT_EQ(ExecutableDir() + "/vantor_tests", ExecutablePath());
}

} // namespace
} // namespace vantor
