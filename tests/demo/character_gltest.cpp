// The demo's character and sky box from the generated data folder, loaded
// the way the demo loads them: from the folder, and from the packages alone.

#include "app.h"
#include "character_globals.h"
#include "clip_file.h"
#include "globals.h"
#include "scene_contents.h"

#include "support/gl_context.h"
#include "support/test_support.h"

#include "vantor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace tamblor {
namespace {

using vantor::test::ScopedWorkingDir;
using vantor::test::TempDir;

// Needs a GL context and the generated demo data under VANTOR_BINARY_DIR/data, or ./data when that
// variable is unset. It skips when Orbiton.pak is absent.
class DemoDataGLTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(vantor::test::RequireGLContext());
        vantor::InitializeEngine();
        const char* binary = std::getenv("VANTOR_BINARY_DIR");
        data_ = std::string(binary ? binary : ".") + "/data";
        if (vantor::FileType(data_ + "/Models/Characters/Orbiton.pak") != vantor::FILETYPE_FILE)
            GTEST_SKIP() << "the demo's data has not been generated";
        // The shaders, as the demo finds them.
        vantor::RegisterAbstractPath(data_);
        world_ = vantor::CreateWorld();
        ASSERT_NE(world_, nullptr);
    }
    void TearDown() override {
        // world_ stays null when SetUp skipped before CreateWorld, hence the check.
        if (world_) vantor::FreeWorld(world_);
    }

    // A data folder holding only the packages.
    void CopyPackages(const TempDir& dir) {
        namespace fs = std::filesystem;
        for (const char* pak : {"Models/Characters/Orbiton.pak", "Textures.pak"}) {
            fs::create_directories((dir.path() / pak).parent_path());
            fs::copy_file(data_ + "/" + pak, dir.path() / pak);
        }
    }

    std::string data_;
    vantor::TWorld* world_ = nullptr;
};

TEST_F(DemoDataGLTest, CharacterHasItsEyelidsAndClipsInFolderAndPackage) {
    TempDir packed;
    CopyPackages(packed);
    // The character is loaded twice: once from the full data folder and once from the package-only
    // copy, each as the working directory. Both sources must give the same mesh, eyelid textures
    // and first timer.
    for (const std::string& dir : {data_, packed.str()}) {
        SCOPED_TRACE(dir);
        ScopedWorkingDir cwd(dir);
        vantor::Ref<TCharacter> c =
            TCharacter::Create(TApp::AbstractZipDir("Models\\Characters\\Orbiton\\"));
        ASSERT_TRUE(c->Mesh);
        EXPECT_GE(vantor::CountSurfaces(c->Mesh), 4);
        c->EnableEyeLid(4);
        EXPECT_EQ(c->EyeLidSurface.get(), vantor::GetSurface(c->Mesh, 4));
        EXPECT_TRUE(c->EyeLidMaterial);
        // Each state's texture name, stripped of its folder and lowercased, must be eyelid_N.dds,
        // where N is the state's entry in EyeLidFileOfState.
        for (int state = 0; state < EYELID_STATES; ++state) {
            const std::string file = "eyelid_" + std::to_string(EyeLidFileOfState[state]) + ".dds";
            EXPECT_EQ(
                vantor::LowerAscii(vantor::StripDir(vantor::TextureName(c->EyeLidTex[state]))),
                file);
        }
        EXPECT_TRUE(c->EyeLidTimer) << "the first rest has begun";
    }
    // The clip list is read only from the full data folder.
    ScopedWorkingDir cwd(data_);
    TCharacter clips;
    ASSERT_TRUE(LoadClipFile("Animations.txt", clips));
    EXPECT_GT(clips.AnimCount, 0);
}

TEST_F(DemoDataGLTest, SkyBoxIsPaintedWithTheSkyMaterial) {
    ScopedWorkingDir cwd(data_);
    TApp::CreateSkyBox();
    vantor::SetWorld(world_);
    ASSERT_TRUE(SkyBox);
    // The sky box must belong to SkyWorld, not to the test's world_.
    EXPECT_EQ(SkyBox->world, SkyWorld.get());
    PaintSkyBox(TApp::AbstractZipFile("Textures\\Skybox.mat"));
    vantor::TMaterial* sky = vantor::GetSurfaceMaterial(vantor::GetSurface(SkyBox, 1));
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(vantor::LowerAscii(vantor::StripDir(vantor::MaterialName(sky))), "skybox.mat");
    // TearDown frees only world_, so the sky globals are released and cleared here by hand.
    SkyBox = nullptr;
    vantor::FreeWorld(SkyWorld);
    SkyWorld = nullptr;
}

} // namespace
} // namespace tamblor
