/*
 * Tests mesh loading through a fake loader registered for ".tmesh" files. Loads of one path share
 * a reference and its surfaces, and the reference is deleted when its last instance is freed.
 * Unique loads skip the reference, failures are reported as warnings, and parents own their
 * instances. The fake loader counts its calls, records the world current while it runs, and
 * returns null for an empty file or a cube otherwise.
 */
#include "assets/mesh_loader.h"
#include "assets/mesh_reference.h"
#include "assets/shared_asset.h"
#include "geometry/geometry_fixture.h"
#include "scene/entity_api.h"
#include "support/test_support.h"

namespace vantor::test {
namespace {

// Builds a cube for any ".tmesh" file, or fails for an empty one.
class TCubeLoader : public TMeshLoader {
  public:
    Ref<TMesh> Load(const std::string& path) override {
        ++loads;
        // Recorded so the tests can tell whether a shared load ran in the separate loading world
        // or in the caller's world.
        loadedIn = CurrentWorld();
        if (ReadFile(ResolveCase(path)).empty()) return nullptr;
        return CreateCube();
    }
    int loads = 0;
    TWorld* loadedIn = nullptr;
};

class MeshLoaderTest : public GeometryTest {
  protected:
    void SetUp() override {
        GeometryTest::SetUp();
        TMeshLoaders::Register("tmesh", loader);
        // Lower-cased because the tests compare it with the reference's name.
        path = LowerAscii(dir.Write("Cube.tmesh", "cube"));
    }
    std::shared_ptr<TCubeLoader> loader = std::make_shared<TCubeLoader>();
    TempDir dir;
    std::string path;
};

TEST_F(MeshLoaderTest, TwoLoadsShareSurfacesAndTheLastFreeDeletesTheReference) {
    TMesh* a = LoadMesh(path);
    TMesh* b = LoadMesh(path);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    // The second load reuses the reference, so the loader runs once, yet two distinct instances
    // share surfaces in the caller's world.
    EXPECT_EQ(loader->loads, 1);
    EXPECT_NE(loader->loadedIn, world);
    EXPECT_EQ(loader->loadedIn, LoadingWorld());
    EXPECT_EQ(CurrentWorld(), world);
    EXPECT_EQ(a->world, world);
    EXPECT_EQ(GetSurface(a, 1), GetSurface(b, 1));
    EXPECT_EQ(MeshName(a), path);
    EXPECT_EQ(a->reference->instancecount, 2);
    EXPECT_EQ(Logged("Loading mesh \"" + path + "\"..."), 1);

    const std::string deleting = "Deleting mesh reference \"" + path + "\"";
    FreeEntity(a);
    EXPECT_EQ(Logged(deleting), 0);
    EXPECT_EQ(TMeshReference::Find(path)->instancecount, 1);
    FreeEntity(b);
    EXPECT_EQ(Logged(deleting), 1);
    EXPECT_EQ(TMeshReference::Find(path), nullptr);

    // Once the reference is gone, the same path is read from disk again.
    ASSERT_NE(LoadMesh(path), nullptr); // read again once freed
    EXPECT_EQ(loader->loads, 2);
}

TEST_F(MeshLoaderTest, UniqueLoadsHaveNoReference) {
    // A unique load has no name, no reference, and runs in the caller's world.
    TMesh* m = LoadMesh(path, nullptr, LOAD_UNIQUE);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->world, world);
    EXPECT_EQ(loader->loadedIn, world);
    EXPECT_EQ(MeshName(m), "");
    EXPECT_EQ(TMeshReference::Find(path), nullptr);
}

TEST_F(MeshLoaderTest, FailureMessages) {
    const std::string missing = dir.str() + "/none.tmesh";
    EXPECT_EQ(LoadMesh(missing), nullptr);
    EXPECT_EQ(Logged("Warning: Failed to load mesh \"" + missing + "\": Path not found."), 1);
    EXPECT_EQ(LoadMesh(missing, nullptr, LOAD_QUIET), nullptr);
    // The quiet load adds no line, so the log still holds only the first warning.
    EXPECT_EQ(log->lines.size(), 1u);

    const std::string unknown = LowerAscii(dir.Write("model.xyz", "XYZ"));
    // The unknown-extension warning is expected even under LOAD_QUIET.
    EXPECT_EQ(LoadMesh(unknown, nullptr, LOAD_QUIET), nullptr);
    EXPECT_EQ(Logged("Warning: Failed to load mesh \"" + unknown +
                     "\": No loader available for extension."),
              1);

    const std::string empty = LowerAscii(dir.Write("empty.tmesh", ""));
    EXPECT_EQ(LoadMesh(empty), nullptr);
    EXPECT_EQ(Logged("Warning: Failed to load mesh \"" + empty + "\": Mesh loader failed."), 1);
    EXPECT_EQ(TMeshReference::Find(empty), nullptr);
    // The current world is restored even when the loader fails.
    EXPECT_EQ(CurrentWorld(), world);
}

TEST_F(MeshLoaderTest, InstancesTakeTheirParent) {
    TMesh* parent = CreateMesh();
    TMesh* m = LoadMesh(path, parent);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetParent(), parent);
    // Freeing the parent frees the instance, and with it the reference.
    FreeEntity(parent); // frees the instance and with it the reference
    EXPECT_EQ(TMeshReference::Find(path), nullptr);
}

} // namespace
} // namespace vantor::test
