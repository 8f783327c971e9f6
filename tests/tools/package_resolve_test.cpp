// The generated packages, as the demo finds them when only the packages are
// there: every file of each folder reads back through the demo's resolvers
// and the engine's "zip" streams, and Info-ZIP agrees on the password.
#include "app.h"
#include "pak_password.h"
#include "platform/stream.h"
#include "runtime/abstract_path.h"
#include "startup/engine_startup.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace vantor::test {
namespace {

namespace fs = std::filesystem;

struct TPackedFolder {
    const char* folder; // as the demo names it
    bool asDir;         // resolved with AbstractZipDir, else file by file
};

const TPackedFolder kFolders[] = {
    {"Models\\Characters\\Orbiton", true},
    {"Levels\\TempLevel", false},
    {"Textures", false},
};

fs::path Generated(const std::string& demoname) {
    std::string path = demoname;
    for (char& c : path)
        if (c == '\\') c = '/';
    return fs::path(std::getenv("VANTOR_BINARY_DIR")) / "data" / path;
}

class GeneratedPackagesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitializeEngine();
        for (const TPackedFolder& f : kFolders) {
            const fs::path pak = Generated(f.folder).concat(".pak");
            if (!fs::exists(pak)) GTEST_SKIP() << "no generated data (tools not built): " << pak;
            // The package alone, without the plain folder beside it.
            const fs::path copy =
                packages_.path() /
                Generated(f.folder).lexically_relative(Generated("")).concat(".pak");
            fs::create_directories(copy.parent_path());
            fs::copy_file(pak, copy);
        }
    }

    TempDir packages_;
};

TEST_F(GeneratedPackagesTest, EveryFileOfEachFolderReadsFromItsPackageAlone) {
    ScopedWorkingDir here(packages_.str());
    for (const TPackedFolder& f : kFolders) {
        int files = 0;
        for (const auto& item : fs::directory_iterator(Generated(f.folder))) {
            const std::string name = item.path().filename().string();
            const std::string folder = std::string(f.folder) + "\\";
            const std::string resolved = f.asDir ? tamblor::TApp::AbstractZipDir(folder) + name
                                                 : tamblor::TApp::AbstractZipFile(folder + name);
            ASSERT_EQ(resolved.rfind("zip::", 0), 0u) << resolved;
            // As every loader does: the canonical location, then its stream.
            Ref<TStream> stream = ReadStream(AbstractPath(resolved));
            ASSERT_TRUE(stream) << resolved;
            EXPECT_EQ(stream->ReadAll(), ReadFile(item.path().string())) << resolved;
            ++files;
        }
        EXPECT_GT(files, 0) << f.folder;
    }
}

TEST_F(GeneratedPackagesTest, InfoZipOpensThePackagesOnlyWithTheDemoPassword) {
    for (const TPackedFolder& f : kFolders) {
        const std::string pak = Generated(f.folder).concat(".pak").string();
        EXPECT_EQ(RunProgram({"unzip", "-tqq", "-P", tamblor::PakPassword(), pak}), 0) << pak;
        EXPECT_NE(RunProgram({"unzip", "-tqq", "-P", "not-the-password", pak}), 0) << pak;
    }
}

} // namespace
} // namespace vantor::test
