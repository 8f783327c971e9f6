/*
 * Tests model loading. Instances of one path share a cached reference whose instancecount tracks
 * the live instances, and only the last free deletes it. Extra detail levels are read from
 * "treelodN.gmf" files next to the model. Each frame a level is chosen from the reference's
 * distance table, shifted by a global detail bias. Copies keep the body settings, and keys are
 * read from a neighbouring ini file.
 */
#include "assets/model_fixture.h"

#include "scene/pivot.h"

namespace vantor::test {
namespace {

TEST_F(ModelTest, SecondLoadSharesTheReferenceAndReadsNoFile) {
    const std::string path = Gmf("tree.gmf");
    TModel* a = LoadModel(path);
    ASSERT_NE(a, nullptr);
    // Unreadable from now on: only the cached reference can serve.
    dir.Write("tree.gmf", "junk");
    log->lines.clear();

    TModel* b = LoadModel(path);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    // Each load makes its own instance object, but both point at one reference, which counts both
    // of them.
    EXPECT_EQ(a->reference, b->reference);
    EXPECT_EQ(a->reference->instancecount, 2);
    EXPECT_TRUE(log->lines.empty());
    EXPECT_EQ(a->GetClass(), CLASS_MODEL);
    EXPECT_EQ(a->GetKey("class"), "Model");

    // Models without a script object get no script handle, which would
    // keep them until the script state collects it.
    UpdateWorld(1);
    EXPECT_EQ(a->RefCount(), 1); // the world's own
    FreeEntity(a);
    // With one instance still alive the reference survives, so no deletion line may appear yet.
    EXPECT_EQ(LinesStarting("Deleting model reference"), 0);
    FreeEntity(b);
    // The deletion line quotes the lowercased path, which is the cache key; after it the cache no
    // longer finds the path.
    EXPECT_EQ(Logged("Deleting model reference \"" + LowerAscii(path) + "\"."), 1);
    EXPECT_EQ(FindModelReference(path), nullptr);
}

TEST_F(ModelTest, LevelsStopAtTheFirstMissingFileAndAfterEight) {
    struct Case {
        std::vector<int> levels;
        int loaded;
    };
    // Loading stops at the first missing level file and after eight. Levels 0, 1 and 3 give 2
    // because treelod2 is absent, so level 3 is never read. Ten files give 8.
    const Case cases[] = {{{0, 1, 3}, 2}, {{0}, 1}, {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 8}};
    for (const Case& c : cases) {
        TempDir folder;
        for (int i : c.levels)
            SaveGMF(TetraModel(),
                    folder.Write(i ? "treelod" + std::to_string(i) + ".gmf" : "tree.gmf", ""));
        TModel* m = LoadModel(folder.str() + "/tree.gmf");
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(CountModelLODEntities(m), c.loaded);
        EXPECT_NE(GetModelLODEntity(m, c.loaded - 1), nullptr);
        EXPECT_EQ(GetModelLODEntity(m, c.loaded), nullptr);
        // The least detailed level shows until a viewer chooses.
        EXPECT_EQ(m->currentLODEntity, m->LODEntity[c.loaded - 1]);
        FreeEntity(m);
    }
}

TEST_F(ModelTest, MissingFilesFailWithTheirMessages) {
    EXPECT_EQ(LoadModel(dir.str() + "/none.gmf"), nullptr);
    EXPECT_EQ(
        Logged("Warning: Failed to load model \"" + dir.str() + "/none.gmf\": Path not found."), 1);
    const std::string bad = dir.Write("bad.gmf", "not a model");
    EXPECT_EQ(LoadModel(bad), nullptr);
    // A file that exists but does not parse gets the shorter warning without a path, and nothing
    // is cached under its name.
    EXPECT_EQ(Logged("Warning: Failed to load model."), 1);
    EXPECT_EQ(FindModelReference(bad), nullptr);
}

TEST(ModelLOD, ChoosesTheFirstLevelBeyondTheDistanceWithTheBias) {
    // Each entry is the distance up to which that level is used. The function receives the squared
    // distance and the number of levels actually loaded.
    const std::array<float, kModelLODs> table{20, 40, 80, 160, 320, 1000, 10000, 100000};
    struct Case {
        float distance;
        int count, bias, level;
    };
    // Worked cases: 30 is past 20 but within 40, so level 1. A bias of 1 gives 2, and a bias of 1
    // with two levels is clamped to 1. A bias of -5 clamps at 0. 500 with three levels clamps to
    // 2. Exactly 20 is already beyond level 0, giving 1.
    const Case cases[] = {
        {30, 3, 0, 1},  {30, 3, 1, 2}, {30, 2, 1, 1},   {10, 3, 0, 0}, {10, 3, -5, 0},
        {500, 3, 0, 2}, {20, 8, 0, 1}, {1e6f, 8, 0, 7}, {5, 1, 3, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseModelLOD(c.distance * c.distance, table, c.count, c.bias), c.level)
            << c.distance << " " << c.count << " " << c.bias;
}

TEST_F(ModelTest, ViewerDistanceShowsOneLevelUnderTheModel) {
    Gmf("tree.gmf");
    Gmf("treelod1.gmf", 0.5f);
    Gmf("treelod2.gmf", 0.25f);
    TModel* m = LoadModel(dir.str() + "/tree.gmf");
    ASSERT_NE(m, nullptr);
    TPivot* viewer = CreatePivot();
    viewer->SetPositionf(0, 0, 30);

    // The global detail value shifts the chosen level by its amount: 0 gives level 1 for a viewer
    // 30 units away, 1 gives level 2 and -1 gives level 0.
    for (const auto& [detail, level] : {std::pair{0, 1}, {1, 2}, {-1, 0}}) {
        ModelDetail(detail);
        EXPECT_EQ(GetModelDetail(), detail);
        m->UpdateLOD(viewer);
        for (int i = 0; i < 3; ++i) {
            // Only the chosen level is visible and parented to the model; the others stay hidden
            // and detached.
            EXPECT_EQ(m->LODEntity[i]->Hidden() == 0, i == level) << detail << " " << i;
            EXPECT_EQ(m->LODEntity[i]->GetParent() == m, i == level) << detail << " " << i;
        }
        EXPECT_EQ(m->currentLODEntity, m->LODEntity[level]);
    }
    // The detail value is global, so it is reset before the distance change below.
    ModelDetail(0);

    // The table is the reference's: every instance sees the change.
    SetModelLODDistance(m, 50, 0);
    EXPECT_EQ(m->reference->LODDistance[0], 50);
    m->UpdateLOD(viewer);
    EXPECT_EQ(m->currentLODEntity, m->LODEntity[0]);
    EXPECT_EQ(ModelName(m), LowerAscii(dir.str() + "/tree.gmf"));
    FreeEntity(m);
}

TEST_F(ModelTest, EachModelOfTheWorldChoosesOncePerFrame) {
    Gmf("tree.gmf");
    Gmf("treelod1.gmf");
    TModel* near = LoadModel(dir.str() + "/tree.gmf");
    TModel* far = LoadModel(dir.str() + "/tree.gmf");
    far->SetPositionf(0, 0, 100);
    TPivot* viewer = CreatePivot();
    // A new renderticks value marks a new frame; UpdateModelLODs chooses at most once per model
    // per frame.
    ++world->renderticks;
    UpdateModelLODs(*world, *viewer);
    EXPECT_EQ(near->currentLODEntity, near->LODEntity[0]);
    // The near model sits with the viewer at distance 0, the far one at 100.
    EXPECT_EQ(far->currentLODEntity, far->LODEntity[1]);
    // Within the same frame the first choice holds.
    viewer->SetPositionf(0, 0, 100);
    UpdateModelLODs(*world, *viewer);
    EXPECT_EQ(near->currentLODEntity, near->LODEntity[0]);
    ++world->renderticks;
    // In the next frame the viewer sits on the far model, so the two choices swap.
    UpdateModelLODs(*world, *viewer);
    EXPECT_EQ(near->currentLODEntity, near->LODEntity[1]);
    EXPECT_EQ(far->currentLODEntity, far->LODEntity[0]);
    FreeEntity(near);
    FreeEntity(far);
}

TEST_F(ModelTest, ACopyIsAnotherInstanceWithTheBodySettings) {
    TModel* m = LoadModel(Gmf("tree.gmf"));
    ASSERT_NE(m, nullptr);
    m->SetPositionf(1, 2, 3);
    m->SetKey("name", "first");
    auto* copy = static_cast<TModel*>(CopyEntity(m));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->reference, m->reference);
    EXPECT_EQ(m->reference->instancecount, 2);
    // The copy shares the collision shape but gets its own body, its own detail-level entities,
    // the position and the keys.
    EXPECT_EQ(copy->shape, m->shape);
    EXPECT_NE(copy->PhysicsBody(), nullptr);
    EXPECT_EQ(copy->GetPosition(1), (TVec3{1, 2, 3}));
    EXPECT_EQ(copy->GetKey("name"), "first");
    EXPECT_NE(copy->currentLODEntity, m->currentLODEntity);
    FreeEntity(m);
    FreeEntity(copy);
    // Both instances held the same reference, so it is deleted once.
    EXPECT_EQ(LinesStarting("Deleting model reference"), 1);
}

TEST(ModelKeys, IniLinesBecomeKeys) {
    struct Case {
        std::string text;
        std::map<std::string, std::string> keys;
    };
    const Case cases[] = {
        {"Mass = \"10\"\n", {{"mass", "10"}}},
        {"class = \"Tree\"\nCLASS=Rock\r\nname=oak\r\n", {{"name", "oak"}}},
        {"no equals sign\n\n=\n = lonely\n", {}},
        {"a=b=c\nempty=\n", {{"a", "b"}, {"empty", ""}}},
        {std::string("\0\xff=\x01\n==\n\"\"\"=\"", 13), {{std::string("\0\xff", 2), "\x01"}}},
    };
    for (const Case& c : cases) {
        std::map<std::string, std::string> keys;
        ParseModelKeys(c.text, keys);
        EXPECT_EQ(keys, c.keys) << c.text;
    }
}

TEST_F(ModelTest, IniKeysReachEveryInstanceAndDamageDoesNotStopTheLoad) {
    const std::string path = Gmf("rock.gmf");
    dir.Write("rock.ini", "Mass = \"10\"\nclass = Tree\n");
    // The second load comes from the cached reference and still carries the ini keys, while
    // "class" stays "Model".
    for (int i = 0; i < 2; ++i) {
        TModel* m = LoadModel(path);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->GetKey("mass"), "10");
        EXPECT_EQ(m->GetKey("class"), "Model");
        FreeEntity(m);
    }
    // A damaged ini file is parsed for whatever it yields, and the model still loads.
    const std::string damaged[] = {std::string(4096, '\0'), "\xff\xfe=\n",
                                   std::string(100000, '=')};
    for (const std::string& bytes : damaged) {
        dir.Write("rock.ini", bytes);
        TModel* m = LoadModel(path);
        EXPECT_NE(m, nullptr);
        FreeEntity(m);
    }
}

} // namespace
} // namespace vantor::test
