// A scene with every kind of block, missing assets, nested loads from a
// "Load" hook and numbers read by their leading part.
#include "scene_fixture.h"

#include "scene/group.h"
#include "scenefile/scene_text.h"
#include "terrain/terrain.h"
#include "vegetation/quadtree.h"
#include "vegetation/vegetation_api.h"

#include <algorithm>
#include <cmath>

namespace vantor::test {
namespace {

// A class whose objects count their "Load" calls and what they were given.
constexpr const char* kTreeClass = R"(
loads, streams, extras = 0, 0, 0
function tree_CreateClass(reference)
    local class = {}
    classtable[reference] = class
    function class:CreateObject(model)
        local object = {}
        objecttable[model] = object
        function object:Load(stream, extra)
            loads = loads + 1
            if stream ~= nil then streams = streams + 1 end
            if extra ~= nil then extras = extras + 1 end
        end
    end
end
)";

// Returns the first direct child whose key equals `value`, or nullptr if no child matches.
TEntity* ChildWithKey(TEntity* parent, const std::string& key, const std::string& value) {
    for (int i = 1; i <= parent->CountChildren(); ++i)
        if (parent->GetChild(i)->GetKey(key) == value) return parent->GetChild(i);
    return nullptr;
}

// Compares each component to within 1e-4, so values that went through float parsing and transforms
// still match.
void ExpectVec(const TVec3& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-4f);
    EXPECT_NEAR(v.y, y, 1e-4f);
    EXPECT_NEAR(v.z, z, 1e-4f);
}

class SceneLoad : public SceneFileTest {
  protected:
    // The terrain's companion files for a 64 × 64 terrain.
    void WriteCompanions() {
        // 2 bytes per sample for 64 × 64 samples, all zero. Setting byte (5·64+3)·2+1 = 647, the
        // high byte of sample 323, to 0x80 makes that sample 32768. The test reads it back as
        // GetHeight(3, 5) = 32768/65535, while (5, 3) stays 0.
        std::string heights(64 * 64 * 2, '\0');
        heights[(5 * 64 + 3) * 2 + 1] = char(0x80); // sample (3, 5) = 32768
        dir.Write("scene_height.raw", heights);
        // One byte per tile, every tile 1 except byte 2·64+7 = 135. The test expects
        // GetTileVisibility(2, 7) = 0, (7, 2) = 1 and counthiddentiles = 1.
        std::string tiles(64 * 64, '\1');
        tiles[2 * 64 + 7] = 0; // tile (2, 7)
        dir.Write("scene.vis", tiles);
        // Three 64-byte records of 16 floats each, then a 10-byte tail shorter than a record. The
        // test expects exactly 3 instances, so the partial record must add nothing.
        dir.Write("scene_vegetation1.dat", InstanceRecord(1, 0, 1) + InstanceRecord(5, 0, -3) +
                                               InstanceRecord(-7, 0, 2) + "short tail");
        // The test expects this image to read back as alpha 1 in channel 1 and 0 in channel 2 at
        // (10, 20).
        ASSERT_EQ(RunProgram({"/usr/bin/convert", "-size", "64x64", "xc:rgba(255,0,0,1)", "-define",
                              "dds:compression=none", "-define", "dds:mipmaps=0",
                              dir.str() + "/scene_alpha.dds"}),
                  0);
    }
};

// Stops right after "userdata:" so the test can splice in the binary count and its bytes. Text
// after "//" is expected to be dropped. target0 names the rock declared later, and target5 names
// no id at all.
constexpr const char* kEveryKind = R"(QSN_scene_1
// A scene of every kind of block.
Title = "Island" // the name shown
model
{
path=Models\tree.gmf
position=1,2,3
rotation=0,90,0
scale=2,2,2
id=tree
target0=rock
target5=nobody
"Name"=Big Tree
userdata:
)";

// The indented model sits inside the tree's block, and the "}" after it closes the tree. After
// that come a missing model, a group with an inner group, a terrain using every layer and
// vegetation key, and a light holding a model.
constexpr const char* kEveryKindRest = R"(
	model {
	path=rock.gmf
	position=0,1,0
	id=rock
	}
}
model {
path=gone.gmf
}
group {
model {
path=rock.gmf
position=10,0,0
id=grouped
target3=tree
}
group {
model {
path=rock.gmf
position=1.5m,0,0
}
}
}
terrain
{
resolution=64.0
meterspertile=2
altitude=50
basetexture=Textures/nothing.dds
texture0=grass.dds
textureblend0=0.5
texturescale0=4
texturerotation0=30
triplanarmapping0=1
layercolor0=1,0.5,0.25,1
constraints0=1,2,3,4
texture1=Textures\missing.dds
hiddentiles=1
vegetationmodel0=missingplant.gmf
vegetationmodel1=Plants/plant.gmf
vegetationviewrange1=80
vegetationcastshadows1=2
vegetationloddistance1=25
vegetationbillboards1=1
}
light {
model {
path=rock.gmf
id=underlight
}
}
)";

TEST_F(SceneLoad, EveryKindOfBlockBecomesItsObjects) {
    Gmf("tree.gmf");
    Gmf("rock.gmf");
    Gmf("plant.gmf");
    dir.Write("tree.lua", kTreeClass);
    ASSERT_EQ(RunProgram({"/usr/bin/convert", "-size", "8x8", "xc:green", "-define",
                          "dds:compression=none", dir.str() + "/grass.dds"}),
              0);
    WriteCompanions();
    // The failed vegetation model is checked in captured standard error, while the other warnings
    // are checked through Logged.
    testing::internal::CaptureStderr();
    // The count 5 is followed by exactly five bytes, "hello", so the text resumes cleanly at the
    // nested rock.
    TPivot* root = Load(std::string(kEveryKind) + Int32LE(5) + "hello" + kEveryKindRest);
    const std::string notes = testing::internal::GetCapturedStderr();
    ASSERT_NE(root, nullptr);

    // Keys are read back lower-cased. "Title" keeps its quoted value and loses the trailing
    // comment, while the quoted key "Name" becomes name with the unquoted value Big Tree.
    EXPECT_EQ(root->GetKey("title"), "\"Island\"");
    // The tree, the grouped rock, the rock under the light and the terrain
    // hang under the root; the nested rock under the tree.
    EXPECT_EQ(root->CountChildren(), 5);
    TEntity* tree = ChildWithKey(root, "name", "Big Tree");
    ASSERT_NE(tree, nullptr);
    ExpectVec(tree->GetPosition(0), 1, 2, 3);
    ExpectVec(tree->GetRotation(0), 0, 90, 0);
    ExpectVec(tree->GetScale(0), 2, 2, 2);
    // Its own mesh and the nested rock.
    TEntity* rock = nullptr;
    for (int i = 1; i <= tree->CountChildren(); ++i)
        if (tree->GetChild(i)->GetClass() == CLASS_MODEL) rock = tree->GetChild(i);
    ASSERT_NE(rock, nullptr);
    ExpectVec(rock->GetPosition(0), 0, 1, 0);
    // The rock's id appears after target0=rock, so targets must be resolved after the blocks that
    // declare ids; "nobody" resolves to null.
    EXPECT_EQ(tree->GetTarget(0), rock);
    EXPECT_EQ(tree->GetTarget(5), nullptr);

    // Groups: the grouped rock in a new subgroup of the root group, the
    // inner group below that one.
    TEntity* grouped = nullptr;
    TEntity* inner = nullptr;
    for (int i = 1; i <= root->CountChildren(); ++i) {
        TEntity* e = root->GetChild(i);
        // The grouped rock is picked out by its x of 10, skipping the tree and non-model children.
        if (e->GetClass() != CLASS_MODEL || e == tree) continue;
        if (std::fabs(e->GetPosition(0).x - 10) < 1e-4f) grouped = e;
    }
    ASSERT_NE(grouped, nullptr);
    EXPECT_EQ(grouped->GetTarget(3), tree);
    TGroup* outer = grouped->group.get();
    ASSERT_NE(outer, nullptr);
    EXPECT_NE(outer, world->root);
    EXPECT_EQ(outer->group, world->root);
    ASSERT_EQ(outer->subgroups.Count(), 1);
    // Takes a model of the inner group. Its "1.5m" position shows a value is read by its leading
    // number.
    outer->subgroups.ForEach([&](TGroup* g) { g->models.ForEach([&](TEntity* e) { inner = e; }); });
    ASSERT_NE(inner, nullptr);
    ExpectVec(inner->GetPosition(0), 1.5f, 0, 0);
    EXPECT_EQ(tree->group.get(), world->root);

    // The missing model: the loader's message, the rest still loaded.
    EXPECT_EQ(Logged("Warning: Failed to load model \"gone.gmf\"."), 1);

    // The terrain and its companion files.
    TTerrain* terrain = nullptr;
    for (int i = 1; i <= root->CountChildren(); ++i)
        if (root->GetChild(i)->GetClass() == CLASS_TERRAIN)
            terrain = static_cast<TTerrain*>(root->GetChild(i));
    ASSERT_NE(terrain, nullptr);
    // "64.0" becomes the integer 64.
    EXPECT_EQ(terrain->resolution, 64);
    // x and z come from meterspertile=2, and y from altitude=50.
    ExpectVec(terrain->GetScale(0), 2, 50, 2);
    EXPECT_NEAR(terrain->GetHeight(3, 5), 32768.0f / 65535, 1e-6f);
    EXPECT_EQ(terrain->GetHeight(5, 3), 0);
    // basetexture names a missing file and is left null. Layer 1's texture fails the same way, its
    // blend stays 0, and the warning keeps the path as written, backslash included.
    EXPECT_EQ(terrain->basetexture, nullptr);
    const TLayer& layer = terrain->layer[0];
    EXPECT_NE(layer.texture[0], nullptr);
    EXPECT_FLOAT_EQ(layer.blend, 0.5f);
    EXPECT_FLOAT_EQ(layer.scale, 4);
    EXPECT_FLOAT_EQ(layer.rotation, 30);
    EXPECT_EQ(layer.verticalMapping, 1);
    EXPECT_FLOAT_EQ(layer.color.y, 0.5f);
    // In constraints0=1,2,3,4, the first value is expected as minheight and the fourth as
    // maxslope.
    EXPECT_FLOAT_EQ(layer.minheight, 1);
    EXPECT_FLOAT_EQ(layer.maxslope, 4);
    EXPECT_EQ(terrain->layer[1].texture[0], nullptr);
    EXPECT_FLOAT_EQ(terrain->layer[1].blend, 0);
    EXPECT_EQ(Logged("Warning: Failed to load texture \"Textures\\missing.dds\"."), 1);
    EXPECT_NEAR(terrain->GetAlpha(10, 20, 1), 1, 1e-3f);
    EXPECT_NEAR(terrain->GetAlpha(10, 20, 2), 0, 1e-3f);
    EXPECT_EQ(terrain->GetTileVisibility(2, 7), 0);
    EXPECT_EQ(terrain->GetTileVisibility(7, 2), 1);
    EXPECT_EQ(terrain->counthiddentiles, 1);
    // 128 = 64 tiles × 2 meters per tile.
    ExpectVec(world->size, 128, 128, 128);

    // Vegetation model 0 failed: model 1 became layer 0 with its file.
    EXPECT_NE(notes.find("Failed to set vegetation model \"missingplant.gmf\"."),
              std::string::npos);
    // Model 0 failed, so model 1 moves down to layer 0 and brings the three instances from
    // scene_vegetation1.dat; layer 1 stays empty.
    EXPECT_EQ(CountVegetationInstances(terrain, 0), 3);
    EXPECT_EQ(CountVegetationInstances(terrain, 1), 0);
    const TVegetationLayer& plants = terrain->quadtree->layer[0];
    EXPECT_FLOAT_EQ(plants.viewrange, 80);
    EXPECT_EQ(plants.castshadows, 2);
    EXPECT_FLOAT_EQ(plants.lodDistance, 25);
    EXPECT_EQ(plants.usebillboards, 1);

    // The tree's "Load" hook ran once, with the stream and nothing else.
    TLuaState* state = ScriptState();
    ASSERT_NE(state, nullptr);
    // Packs the three counters into one number, so 110 means one Load call, given a stream and no
    // extra.
    ASSERT_EQ(state->DoString("n = loads * 100 + streams * 10 + extras"), 1);
    EXPECT_EQ(state->GetInt("n"), 110);
}

TEST_F(SceneLoad, AbsentPlacementIsOriginWithUnitScaleAndBlankedNamesAreNotRead) {
    Gmf("rock.gmf");
    // The second block writes "position = 4,5,6" with spaces; the test expects both models at the
    // origin, so that spaced key is not read as position. "Kind" arrives as kind.
    TPivot* root = Load("QSN_a_b\nmodel {\npath=rock.gmf\n}\nmodel {\npath=rock.gmf\n"
                        "position = 4,5,6\n\"Kind\"=Stone\n}\n");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->CountChildren(), 2);
    for (int i = 1; i <= 2; ++i) {
        ExpectVec(root->GetChild(i)->GetPosition(1), 0, 0, 0);
        ExpectVec(root->GetChild(i)->GetScale(0), 1, 1, 1);
    }
    EXPECT_EQ(root->GetChild(2)->GetKey("kind"), "Stone");
}

// Twenty models, each expected to report progress at least once. The values must never fall, start
// above 0, stay below 1 at the midpoint and end at exactly 1.
TEST_F(SceneLoad, ProgressRisesToOne) {
    Gmf("rock.gmf");
    std::string text = "QSN_a_b\n";
    for (int i = 0; i < 20; ++i)
        text += "model {\npath=rock.gmf\n}\n";
    std::vector<float> seen;
    dir.Write("scene.qsn", text);
    RegisterAbstractPath(dir.str());
    ASSERT_NE(LoadScene(dir.str() + "/scene.qsn", [&](float f) { seen.push_back(f); }), nullptr);
    ASSERT_GE(seen.size(), 20u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GT(seen.front(), 0);
    EXPECT_LT(seen[seen.size() / 2], 1);
    EXPECT_EQ(seen.back(), 1);
}

// The scene whose hook loads another: the outer load's ids, targets and
// remaining hooks are its own.
TPivot* innerRoot = nullptr;
// Every userdata string the hook receives, in call order across both the outer and the inner load.
std::vector<std::string> hooked;
std::string innerPath;

// Installed as the Load hook. Only "outer-a" starts the nested load, so the inner scene loads
// between the outer scene's first and second models.
void LoadAnotherScene(TEntity*, const std::string& userdata) {
    hooked.push_back(userdata);
    if (userdata == "outer-a") innerRoot = LoadScene(innerPath);
}

TEST_F(SceneLoad, HookThatLoadsAnotherSceneLeavesTheOuterLoadAlone) {
    Gmf("rock.gmf");
    innerPath = dir.Write("inner.qsn", "QSN_a_b\nmodel {\npath=rock.gmf\nid=b\ntarget0=a\n"
                                       "userdata:\n" +
                                           Int32LE(7) + "inner-b\n}\n");
    // Replaces the hook for this test; the fixture's TearDown puts the saved one back.
    SceneScriptHooks().callLoad = LoadAnotherScene;
    // These globals outlive each test, so the record starts empty.
    hooked.clear();
    TPivot* root =
        Load("QSN_a_b\nmodel {\npath=rock.gmf\nid=a\ntarget0=b\nuserdata:\n" + Int32LE(7) +
             "outer-a\n}\nmodel {\npath=rock.gmf\nid=b\n\"which\"=outer\n"
             "userdata:\n" +
             Int32LE(7) + "outer-b\n}\n");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(innerRoot, nullptr);
    // The inner scene's hook ran before the outer scene's second model, which shows hooks run per
    // model, in file order.
    EXPECT_EQ(hooked, (std::vector<std::string>{"outer-a", "inner-b", "outer-b"}));
    ASSERT_EQ(root->CountChildren(), 2);
    TEntity* a = root->GetChild(1);
    // The outer a's target0=b resolves to the outer b (which=outer), even though the inner load
    // also declared an id b.
    EXPECT_EQ(a->GetTarget(0)->GetKey("which"), "outer");
    ASSERT_EQ(innerRoot->CountChildren(), 1);
    // The inner "a" names nothing in the inner scene.
    EXPECT_EQ(innerRoot->GetChild(1)->GetTarget(0), nullptr);
}

TEST(SceneNumbers, LeadingNumberOfTheValue) {
    const struct {
        const char* text;
        double number;
        int integer;
    } cases[] = {
        {"1.5m", 1.5, 1}, {"1024.0", 1024, 1024},
        {"", 0, 0},       {"abc", 0, 0},
        {" 7", 7, 7},     {"-2.5e1x", -25, -2},
        {"+3", 3, 3},     {"99999999999", 99999999999.0, 2147483647},
        {"0x10", 16, 0},  {"5,6", 5, 5},
    };
    // Worked cases: "-2.5e1x" is -25 as a number but -2 as an integer, which stops at the '.';
    // "0x10" is 16 against 0; "99999999999" caps at 2147483647 as an integer.
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.number) << c.text;
        EXPECT_EQ(LeadingInteger(c.text), c.integer) << c.text;
    }
}

} // namespace
} // namespace vantor::test
