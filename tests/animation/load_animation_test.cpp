// Appending the animation of another model file, written with the engine's
// GMF writer: numbering, poses from the new sequence, and the failures.

#include "skeleton_fixture.h"

#include "assets/converters.h"
#include "assets/gmf_writer.h"
#include "assets/mesh_loader.h"
#include "support/test_support.h"

namespace vantor::test {
namespace {

constexpr float kTight = 1e-4f;

class LoadAnimationTest : public SkeletonTest {
  protected:
    // A mesh with one triangle over one bone whose frame i sits at x = 100 + i.
    std::string WriteClip(const std::string& name, int frames) {
        TGmfEntity bone;
        bone.kind = GMF_BONE;
        for (int i = 0; i < frames; ++i)
            bone.keys.push_back(TMat4::FromTranslation({100.0f + float(i), 0, 0}));
        TGmfSurface surface;
        surface.arrays.push_back({1, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {}});
        surface.indices = {0, 1, 2};
        TGmfEntity root;
        root.surfaces.push_back(surface);
        root.children.push_back(bone);
        const std::string path = dir.str() + "/" + name;
        EXPECT_TRUE(SaveGMF(root, path));
        return path;
    }
    // The target: a mesh over one bone with a three-frame sequence of its own.
    TMesh* Rig() {
        TMesh* mesh = SkinnedMesh(1);
        KeyedBone(mesh, 0, {{{1, 0, 0}, {}}, {{2, 0, 0}, {}}, {{3, 0, 0}, {}}});
        return mesh;
    }
    TempDir dir;
};

TEST_F(LoadAnimationTest, AppendsTheFilesSequenceAsTheNextNumber) {
    TMesh* mesh = Rig();
    TEntity* bone = GetChild(mesh, 1);
    EXPECT_EQ(LoadAnimation(mesh, WriteClip("walk.gmf", 5)), 1);
    EXPECT_EQ(CountAnimations(mesh), 2);
    EXPECT_EQ(CountAnimations(bone), 2);
    EXPECT_EQ(AnimationLength(bone, 1), 5);
    Animate(mesh, 2.5f, 1, 1);
    EXPECT_TRUE(Near(EntityPosition(bone), TVec3{102.5f, 0, 0}, kTight));
    Animate(mesh, 1, 1, 0);
    EXPECT_TRUE(Near(EntityPosition(bone), TVec3{2, 0, 0}, kTight));
    EXPECT_EQ(LoadAnimation(mesh, WriteClip("run.gmf", 3)), 2);
}

TEST_F(LoadAnimationTest, LeavesTheModelCacheWithTheFullModel) {
    const std::string path = WriteClip("clip.gmf", 4);
    ASSERT_EQ(LoadAnimation(Rig(), path), 1);
    TMesh* model = LoadMesh(path);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->CountSurfaces(), 1);
}

TEST_F(LoadAnimationTest, FailuresChangeNothing) {
    SetConverterFolder(dir.str()); // holds no converters
    struct Case {
        std::string path;
        int result;
    };
    const Case cases[] = {
        {dir.str() + "/missing.gmf", 0},
        {dir.Write("broken.gmf", "not a model"), 0},
        {dir.Write("clip.FBX", "fbx"), -1},
        {dir.Write("clip.dae", "dae"), -1},
    };
    TMesh* mesh = Rig();
    for (const Case& c : cases) {
        EXPECT_EQ(LoadAnimation(mesh, c.path), c.result) << c.path;
        EXPECT_EQ(CountAnimations(GetChild(mesh, 1)), 1) << c.path;
    }
    SetConverterFolder("");
    EXPECT_EQ(LoadAnimation(nullptr, cases[0].path), 0);
}

} // namespace
} // namespace vantor::test
