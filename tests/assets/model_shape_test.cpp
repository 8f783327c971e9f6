/*
 * Tests the physics shape built for each loaded model. The shape comes from the least detailed
 * level and is saved as a ".phy" file beside the model. A stored file is read back, and one with a
 * wrong version is rebuilt and rewritten. Models inside packages keep their shape in memory only,
 * and a failed save is warned about while the model still loads.
 */
#include "assets/model_fixture.h"

#include "physics/shape.h"
#include "platform/stream.h"

#include <filesystem>

namespace vantor::test {
namespace {

namespace fs = std::filesystem;

// Reads the file's leading int, or 0 when it cannot be opened.
int FirstInt(const std::string& path) {
    Ref<TStream> s = ReadStream(path);
    return s ? s->ReadInt() : 0;
}

TEST_F(ModelTest, AShapeIsBuiltFromTheLastLevelAndWrittenBesideTheModel) {
    // The base model is size 4 and "lod1" size 1, so the two can be told apart by a ray.
    Gmf("Models/Tree.gmf", 4);
    Gmf("Models/Treelod1.gmf", 1);
    TModel* m = LoadModel(dir.str() + "/models/tree.gmf");
    ASSERT_NE(m, nullptr);
    // The real folder's name, a lower-case new file.
    EXPECT_TRUE(fs::exists(dir.path() / "Models/tree.phy"));
    // The file goes into the existing "Models" folder; no lower-case folder is created.
    EXPECT_FALSE(fs::exists(dir.path() / "models"));
    ASSERT_NE(m->shape, nullptr);
    EXPECT_TRUE(m->shape->newtonCollision->IsTree());
    EXPECT_NE(m->PhysicsBody(), nullptr);
    // The tree of the least detailed level: a ray at x = 2 misses it.
    EXPECT_EQ(m->RayCast(TVec3{0.2f, 5, 0.2f}, TVec3{0.2f, -5, 0.2f}, nullptr, nullptr), 1);
    EXPECT_EQ(m->RayCast(TVec3{2, 5, 0.2f}, TVec3{2, -5, 0.2f}, nullptr, nullptr), 0);
    Ref<TShape> saved = TShape::Load(dir.str() + "/Models/tree.phy");
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->newtonCollision->IsTree());
    FreeEntity(m);
}

TEST_F(ModelTest, AStoredShapeIsReadAndAWrongVersionRebuilt) {
    const std::string path = Gmf("crate.gmf");
    const std::string phy = dir.str() + "/crate.phy";
    ASSERT_TRUE(CreateBoxShape(1, 2, 3)->Save(phy));
    TModel* m = LoadModel(path);
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->shape->newtonCollision->IsTree());
    FreeEntity(m);

    // Each of two stored files the loader does not accept is replaced by a rebuilt tree whose
    // leading int is the current version.
    for (const std::string& bytes : {std::string("\xdb\0\0\0junk", 8), std::string("\xdc\0", 2)}) {
        dir.Write("crate.phy", bytes);
        m = LoadModel(path);
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->shape->newtonCollision->IsTree());
        EXPECT_EQ(FirstInt(phy), TShape::NEWTONSERIALIZATIONVERSION);
        EXPECT_NE(TShape::Load(phy), nullptr);
        FreeEntity(m);
    }
}

TEST_F(ModelTest, AModelInAPackageKeepsItsShapeInMemory) {
    Gmf("src/barrel.gmf");
    // The archive is made from "src" one level up, and the loose file is then removed so only the
    // packed copy remains.
    ASSERT_EQ(RunProgram({"zip", "-q", "../models.pak", "barrel.gmf"}, dir.str() + "/src"), 0);
    fs::remove(dir.path() / "src/barrel.gmf");
    const std::string path = "zip::" + dir.str() + "/models.pak//barrel.gmf";
    TModel* m = LoadModel(path);
    ASSERT_NE(m, nullptr);
    EXPECT_NE(m->shape, nullptr);
    EXPECT_EQ(LinesStarting("Warning: Failed to save body"), 0);
    for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
        EXPECT_NE(entry.path().extension(), ".phy") << entry.path();
    FreeEntity(m);
}

TEST_F(ModelTest, AShapeThatCannotBeSavedIsReportedAndTheModelLoads) {
    const std::string path = Gmf("locked/stone.gmf");
    // A folder at the ".phy" path keeps the file from being written.
    fs::create_directory(dir.path() / "locked/stone.phy"); // a folder in the file's way
    TModel* m = LoadModel(path);
    EXPECT_NE(m, nullptr);
    EXPECT_EQ(
        Logged("Warning: Failed to save body \"" + LowerAscii(dir.str()) + "/locked/stone.phy\"."),
        1);
    FreeEntity(m);
}

} // namespace
} // namespace vantor::test
