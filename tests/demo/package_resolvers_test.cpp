/*
 * Checks how TApp::AbstractZipDir and TApp::AbstractZipFile map backslash paths under the working
 * directory. An existing folder or file comes back unchanged. Otherwise the path is mapped into a
 * sibling .pak as a zip:: name, and the package's password is passed to the installed setter. The
 * fixture installs Record as that setter and puts the previous one back after each test, so every
 * registration lands in the registered vector. It also clears TAMBLOR_PAK_PASSWORD, so the
 * built-in password applies unless a test sets it.
 */
#include "app.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace tamblor {
namespace {

using vantor::test::ScopedWorkingDir;
using vantor::test::TempDir;

// Collects (package, password) pairs in call order; it is shared by all tests, so SetUp empties it
// first.
std::vector<std::pair<std::string, std::string>> registered;

int Record(const std::string& package, const std::string& password) {
    registered.emplace_back(package, password);
    return 1;
}

class PackageResolvers : public ::testing::Test {
  protected:
    void SetUp() override {
        registered.clear();
        // SetPackagePasswordSetter returns the setter it replaces, and TearDown puts that one
        // back.
        previous_ = SetPackagePasswordSetter(Record);
        ::unsetenv("TAMBLOR_PAK_PASSWORD");
    }
    void TearDown() override { SetPackagePasswordSetter(previous_); }

    TempDir data_;
    // Declared after data_ so the temporary folder exists before the working directory moves into
    // it; members are destroyed in reverse order, so the old working directory is back before the
    // folder goes.
    ScopedWorkingDir cwd_{data_.str()};
    TPasswordSetter previous_ = nullptr;
};

TEST_F(PackageResolvers, AnExistingFolderOrFileIsUsedAsItIs) {
    data_.Write("Models/Characters/Orbiton/Mesh.gmf", "x");
    // The package exists beside the folder, yet the folder wins and no password is registered.
    data_.Write("Models/Characters/Orbiton.pak", "x");
    data_.Write("Levels/TempLevel/mesh.gmf", "x");
    EXPECT_EQ(TApp::AbstractZipDir("Models\\Characters\\Orbiton\\"),
              "Models\\Characters\\Orbiton\\");
    EXPECT_EQ(TApp::AbstractZipFile("Levels\\TempLevel\\mesh.gmf"), "Levels\\TempLevel\\mesh.gmf");
    EXPECT_TRUE(registered.empty());
}

TEST_F(PackageResolvers, OnlyThePackageGivesAZipNameAndRegistersThePassword) {
    data_.Write("Models/Characters/Orbiton.pak", "x");
    data_.Write("Levels/TempLevel.pak", "x");
    EXPECT_EQ(TApp::AbstractZipDir("Models\\Characters\\Orbiton\\"),
              "zip::Models/Characters/Orbiton.pak\\\\");
    EXPECT_EQ(TApp::AbstractZipFile("Levels\\TempLevel\\mesh.gmf"),
              "zip::Levels/TempLevel.pak\\\\mesh.gmf");
    using Entry = std::pair<std::string, std::string>;
    EXPECT_EQ(registered, (std::vector<Entry>{{"Models/Characters/Orbiton.pak", "QU1LT8R"},
                                              {"Levels/TempLevel.pak", "QU1LT8R"}}));
}

TEST_F(PackageResolvers, ThePasswordComesFromTheEnvironmentWhenSet) {
    data_.Write("Textures.pak", "x");
    ::setenv("TAMBLOR_PAK_PASSWORD", "other secret", 1);
    EXPECT_EQ(TApp::AbstractZipFile("Textures\\Skybox.mat"), "zip::Textures.pak\\\\Skybox.mat");
    ::unsetenv("TAMBLOR_PAK_PASSWORD");
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_EQ(registered[0].second, "other secret");
}

TEST_F(PackageResolvers, NeitherFolderNorPackage) {
    // With nothing on disk the file result keeps the input and appends, after " <=> ", the package
    // it looked for.
    EXPECT_EQ(TApp::AbstractZipFile("Levels\\TempLevel\\mesh.gmf"),
              "Levels\\TempLevel\\mesh.gmf <=> Levels/TempLevel.pak");
    // A folder name still becomes a package prefix, the package missing.
    EXPECT_EQ(TApp::AbstractZipDir("Models\\Characters\\Orbiton\\"),
              "zip::Models/Characters/Orbiton.pak\\\\");
    EXPECT_TRUE(registered.empty());
}

} // namespace
} // namespace tamblor
