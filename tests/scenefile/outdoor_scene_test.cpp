// The scene writer's outdoor scene loads whole: every model it placed, the
// terrain with the trees it planted, the groups and the user data.
#include "scene_fixture.h"

#include "outdoor_scene.h"
#include "scene/group.h"
#include "terrain/terrain.h"
#include "vegetation/vegetation_api.h"

namespace vantor::test {
namespace {

int CountModels(TEntity* e) {
    int n = e->GetClass() == CLASS_MODEL;
    for (int i = 1; i <= e->CountChildren(); ++i)
        n += CountModels(e->GetChild(i));
    return n;
}

int CountGroups(TGroup& g) {
    int n = 0;
    g.subgroups.ForEach([&](TGroup* s) { n += 1 + CountGroups(*s); });
    return n;
}

TEST_F(SceneFileTest, OutdoorSceneFromTheWriterLoadsWhole) {
    scenegen::TOutdoorCounts counts;
    ASSERT_TRUE(scenegen::WriteOutdoorScene(dir.path(), &counts));
    // The writer's own world objects are gone: only what the file makes.
    const int groupsBefore = CountGroups(*world->root);
    RegisterAbstractPath(dir.str());
    int progress = 0;
    TPivot* root = LoadScene(dir.str() + "/outdoor.qsn", [&](float) { ++progress; });
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetKey("name"), "\"Outdoor\"");
    EXPECT_EQ(CountModels(root), counts.models);
    EXPECT_EQ(CountGroups(*world->root) - groupsBefore, counts.groups);
    TTerrain* terrain = nullptr;
    for (int i = 1; i <= root->CountChildren(); ++i)
        if (root->GetChild(i)->GetClass() == CLASS_TERRAIN)
            terrain = static_cast<TTerrain*>(root->GetChild(i));
    ASSERT_NE(terrain, nullptr);
    EXPECT_GT(counts.trees, 100);
    EXPECT_EQ(CountVegetationInstances(terrain, 0), counts.trees);
    EXPECT_EQ(terrain->counthiddentiles, 9);
    EXPECT_NE(terrain->layer[1].texture[0], nullptr);
    EXPECT_EQ(LinesContaining("Warning:"), 0);
    EXPECT_GT(progress, counts.models);
}

} // namespace
} // namespace vantor::test
