// The abstract path index: what a folder walk finds, in which order, and how
// every kind of name resolves.

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/embedded_files.h"
#include "platform/filesystem.h"
#include "runtime/abstract_path.h"
#include "runtime/stream_protocols.h"
#include "runtime/vfs_fixtures.h"

namespace vantor {
namespace {

using test::MakePackage;
using test::ReadOrError;
using test::TempDir;

class VfsIndexTest : public ::testing::Test {
  protected:
    // Protocols must be registered before abstract:: or zip:: names open, and clearing the index
    // keeps paths from earlier tests out.
    void SetUp() override {
        InitializeStreamProtocols();
        ClearAbstractPaths();
        data = tmp.str() + "/Data";
    }
    void TearDown() override { ClearAbstractPaths(); }

    // Index locations are stored lower-cased, so expected values are built the same way from the
    // Data folder.
    std::string Lower(const std::string& relative) const {
        return LowerAscii(data + "/" + relative);
    }

    TempDir tmp;
    std::string data;
};

// The package and the loose folder hold the same bare name; the one listed
// later (byte order of names) wins.
TEST_F(VfsIndexTest, LaterListedFileWinsBetweenFolderAndPackage) {
    struct Case {
        const char* package;
        bool packageWins;
    };
    // Pack.pak sorts before the Textures folder and zpack.pak after it, so only the second case's
    // package entry is listed later and wins.
    for (const Case& c : {Case{"Pack.pak", false}, Case{"zpack.pak", true}}) {
        TempDir dir;
        const std::string root = dir.str() + "/Data";
        dir.Write("Data/Textures/grass.dds", "loose");
        MakePackage(dir, root + "/" + c.package, {{"TEXTURES/Grass.DDS", "packed"}});
        // Clearing inside the loop keeps the first case's package out of the second case's index.
        ClearAbstractPaths();
        RegisterAbstractPath(root);

        const std::string expected =
            c.packageWins ? LowerAscii("zip::" + root + "/" + c.package + "//TEXTURES/Grass.DDS")
                          : LowerAscii(root + "/Textures/grass.dds");
        SCOPED_TRACE(c.package);
        EXPECT_EQ(AbstractPath("abstract::Grass.dds"), expected);
        EXPECT_EQ(ReadOrError("abstract::GRASS.DDS"), c.packageWins ? "packed" : "loose");
        // Canonical locations are lower case and still open the mixed-case files.
        EXPECT_EQ(ReadOrError(expected), c.packageWins ? "packed" : "loose");
    }
}

// AbstractPathCount is 3: same.txt (b/ sorts after a/ and wins), license and p.pak. A loose file
// without an extension is indexed, but a package entry without one and a folder entry are not.
TEST_F(VfsIndexTest, PackageEntriesAreIndexedInStoredNameOrder) {
    // Added to the package in reverse order: the listing is sorted anyway.
    MakePackage(tmp, data + "/p.pak",
                {{"b/same.txt", "from b"}, {"a/same.txt", "from a"}, {"Notes", "x"}}, "", false,
                {"docs.d"});
    tmp.Write("Data/LICENSE", "loose without extension");
    RegisterAbstractPath(data);

    EXPECT_EQ(AbstractPath("abstract::same.txt"), Lower("p.pak//b/same.txt").insert(0, "zip::"));
    EXPECT_EQ(AbstractPath("abstract::notes"), "");  // entry without extension
    EXPECT_EQ(AbstractPath("abstract::docs.d"), ""); // folder entry
    EXPECT_EQ(AbstractPath("abstract::license"), Lower("LICENSE"));
    EXPECT_EQ(AbstractPath("abstract::p.pak"), Lower("p.pak"));
    EXPECT_EQ(AbstractPathCount(), 3u);
}

// The walk goes depth first in name order (a/x.txt, b.txt, c/x.txt), so c's x.txt is met last and
// wins. A root registered later overrides earlier ones only for the names it holds.
TEST_F(VfsIndexTest, SubfoldersAreWalkedDepthFirstAndLaterRootsWin) {
    tmp.Write("Data/a/x.txt", "a");
    tmp.Write("Data/b.txt", "b");
    tmp.Write("Data/c/x.txt", "c");
    tmp.Write("Other/x.txt", "other");
    RegisterAbstractPath(data);
    EXPECT_EQ(ReadOrError("abstract::x.txt"), "c");
    RegisterAbstractPath(tmp.str() + "/other/"); // case and trailing slash as written
    EXPECT_EQ(ReadOrError("abstract::x.txt"), "other");
    EXPECT_EQ(ReadOrError("abstract::b.txt"), "b");
    ClearAbstractPaths();
    EXPECT_EQ(AbstractPath("abstract::b.txt"), "");
    // A root that does not exist returns 0 and adds nothing.
    EXPECT_EQ(RegisterAbstractPath(tmp.str() + "/missing"), 0);
    EXPECT_EQ(AbstractPathCount(), 0u);
}

// The dangling link's type cannot be determined, so the walk of Data stops there. Names sorting
// before b_dangling, including folder 0, are indexed; c.txt and d/ after it are not.
TEST_F(VfsIndexTest, EntryOfUndeterminedTypeStopsThatFolder) {
    tmp.Write("Data/a.txt", "a");
    ASSERT_EQ(symlink("nowhere", (data + "/b_dangling").c_str()), 0);
    tmp.Write("Data/c.txt", "c");
    tmp.Write("Data/d/e.txt", "e");
    tmp.Write("Data/0/inner.txt", "listed before the stop");
    RegisterAbstractPath(data);
    EXPECT_NE(AbstractPath("abstract::a.txt"), "");
    EXPECT_NE(AbstractPath("abstract::inner.txt"), "");
    EXPECT_EQ(AbstractPath("abstract::c.txt"), "");
    EXPECT_EQ(AbstractPath("abstract::e.txt"), "");
}

// The link back to Data is not walked again, while zlink to another folder is walked, and its
// files keep the link path in their location.
TEST_F(VfsIndexTest, SymlinkLoopsAreWalkedOnce) {
    tmp.Write("Data/sub/file.txt", "f");
    tmp.Write("Shared/shared.txt", "s");
    ASSERT_EQ(symlink(data.c_str(), (data + "/sub/loop").c_str()), 0);
    ASSERT_EQ(symlink((tmp.str() + "/Shared").c_str(), (data + "/sub/zlink").c_str()), 0);
    RegisterAbstractPath(data);
    EXPECT_EQ(AbstractPath("abstract::file.txt"), Lower("sub/file.txt"));
    EXPECT_EQ(AbstractPath("abstract::shared.txt"), Lower("sub/zlink/shared.txt"));
    EXPECT_EQ(ReadOrError("abstract::shared.txt"), "s");
}

// A file that fails to open as a package is still indexed as a plain file, and the walk goes on
// past it.
TEST_F(VfsIndexTest, BrokenPackagesAreSkippedSilently) {
    tmp.Write("Data/bad.pak", "PK\x03\x04 not really a package");
    tmp.Write("Data/z.txt", "after");
    RegisterAbstractPath(data);
    EXPECT_EQ(AbstractPath("abstract::bad.pak"), Lower("bad.pak"));
    EXPECT_EQ(AbstractPath("abstract::z.txt"), Lower("z.txt"));
}

// Bare abstract names match in any case, but any folder part makes them miss. Plain paths are
// normalized (backslashes, ., .., doubled slashes) and must exist. zip:: names resolve without the
// package existing, keeping only the text up to the next double slash after the entry. incbin::
// keeps its case, while unknown protocols are lower-cased with forward slashes.
TEST_F(VfsIndexTest, ResolvesEveryKindOfName) {
    tmp.Write("Data/Textures/Grass.DDS", "g");
    RegisterAbstractPath(data);
    // Relative names in the cases resolve against the temporary folder.
    test::ScopedWorkingDir cwd(tmp.str());
    const std::string grass = Lower("textures/grass.dds");
    const std::string pack = Lower("Levels/Pack.pak");
    struct Case {
        std::string name, expected;
    };
    const Case cases[] = {
        {"abstract::grass.dds", grass},
        {"ABSTRACT::Grass.DDS", grass},
        {"abstract::textures/grass.dds", ""},
        {"abstract::textures\\grass.dds", ""},
        {"abstract::", ""},
        {"Data\\TEXTURES\\grass.dds", grass},
        {"./Data/x/../Textures//grass.dds", grass},
        {"Data/Textures", Lower("textures")},
        {"Data/missing.dds", ""},
        {"zip::Data/Levels/Pack.pak", ""},
        {"zip::Data/Levels/Pack.pak//Mesh.GMF", "zip::" + pack + "//mesh.gmf"},
        {"zip::Data\\Levels\\Pack.pak\\\\Mesh.GMF", "zip::" + pack + "//mesh.gmf"},
        {"Zip::./Data/Levels/Pack.pak//a/b.gmf//dropped", "zip::" + pack + "//a/b.gmf"},
        {"incbin::Arial9.ini", "incbin::Arial9.ini"},
        {"Other::Some\\Thing", "other::some/thing"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AbstractPath(c.name), c.expected) << c.name;
}

// A second registration under the same name does not replace the first. The protocol matches in
// any case but the file name only exactly, and WriteStream gives no stream.
TEST_F(VfsIndexTest, EmbeddedFilesAreCaseSensitiveAndReadOnly) {
    static const char bytes[] = "embedded bytes";
    static const char other[] = "second";
    RegisterEmbeddedFile("VfsTest.Bin", bytes, sizeof bytes - 1);
    RegisterEmbeddedFile("VfsTest.Bin", other, sizeof other - 1);
    EXPECT_EQ(ReadOrError("incbin::VfsTest.Bin"), "embedded bytes");
    EXPECT_EQ(ReadOrError("INCBIN::VfsTest.Bin"), "embedded bytes");
    EXPECT_EQ(ReadOrError("incbin::vfstest.bin"), "<null>");
    EXPECT_FALSE(WriteStream("incbin::VfsTest.Bin"));
}

} // namespace
} // namespace vantor
