// Damaged scene files: the documented failure or a skipped part with a
// warning, and the rest of the file loaded; never a crash, a hang or an
// allocation the file's size does not bound.
#include "scene_fixture.h"

#include "scene/world.h"

namespace vantor::test {
namespace {

// Appends `times` copies of `text` in order, so zero or a negative count gives an empty string;
// the nesting rows use it to open and close 10000 or 70 group blocks.
std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// The table expects "QSN_1", "QSN_1_2_3" and "qsn_1_2" to fail and "QSN_1_2" to load, so this
// three-field upper-case header loads and puts each row's damage after the header.
const std::string kHeader = "QSN_bad_1\n";
// One complete model block. Placed after the damaged part, it shows whether the parser recovered
// and went on to load what follows.
const std::string kRock = "model {\npath=rock.gmf\n}\n";

// One row of the table: the scene text and the outcome the test expects from loading it.
struct TBadScene {
    const char* name;
    std::string text;
    bool loads;          // a root comes back
    int models;          // models under the root
    const char* warning; // part of a warning that must appear, or ""
};

// Gives each row the scene-file fixture's folder, world and log, with the row as the test
// parameter.
class SceneBadInput : public SceneFileTest, public testing::WithParamInterface<TBadScene> {};

TEST_P(SceneBadInput, FailsOrSkipsWithAWarning) {
    // rock.gmf must exist before the load so that intact model blocks load, and only the damaged
    // names fail.
    Gmf("rock.gmf");
    const TBadScene& c = GetParam();
    TPivot* root = Load(c.text);
    ASSERT_EQ(root != nullptr, c.loads);
    if (!root) {
        // A rejected file must leave no entities in the world, so a failed load creates nothing
        // part-way.
        EXPECT_EQ(world->entities.Count(), 0);
        return;
    }
    int models = 0;
    // Counts only the root's direct children that are models; children are numbered from 1 through
    // CountChildren inclusive.
    for (int i = 1; i <= root->CountChildren(); ++i)
        models += root->GetChild(i)->GetClass() == CLASS_MODEL;
    EXPECT_EQ(models, c.models);
    // A non-empty fragment must match exactly one log line, so a warning logged twice fails the
    // row as well.
    if (*c.warning) {
        EXPECT_EQ(LinesContaining(c.warning), 1) << c.warning;
    }
}

// Worked row: "UserdataBeyondTheEnd" declares 40 bytes but only the six bytes "abc\n}\n" follow,
// so the count is reported and the one model still loads. "HugeUserdata" declares 2147483647 bytes
// and expects the warning instead of an allocation that size. Each test instance is named after
// its row.
INSTANTIATE_TEST_SUITE_P(
    Table, SceneBadInput,
    testing::Values(
        TBadScene{"Empty", "", false, 0, ""},
        TBadScene{"TwoFields", "QSN_1\n" + kRock, false, 0, ""},
        TBadScene{"FourFields", "QSN_1_2_3\n" + kRock, false, 0, ""},
        TBadScene{"LowerCaseWord", "qsn_1_2\n" + kRock, false, 0, ""},
        TBadScene{"HeaderOnly", "QSN_1_2", true, 0, ""},
        TBadScene{"TruncatedBlock", kHeader + kRock + "model {\npath=rock.g", true, 1,
                  "Failed to load model \"rock.g\""},
        TBadScene{"UnclosedBlock", kHeader + "model {\npath=rock.gmf\n", true, 1, ""},
        TBadScene{"StrayClosers", kHeader + "}\n}\n{\n" + kRock, true, 1, ""},
        TBadScene{"NegativeUserdata",
                  kHeader + "model {\npath=rock.gmf\nuserdata:\n" + Int32LE(-5) + "\n}\n" + kRock,
                  true, 1, "Bad user data count -5"},
        TBadScene{"HugeUserdata",
                  kHeader + "model {\npath=rock.gmf\nuserdata:\n" + Int32LE(0x7fffffff) +
                      "ab\n}\n" + kRock,
                  true, 1, "Bad user data count 2147483647"},
        TBadScene{"UserdataBeyondTheEnd",
                  kHeader + "model {\npath=rock.gmf\nuserdata:\n" + Int32LE(40) + "abc\n}\n", true,
                  1, "Bad user data count 40"},
        TBadScene{"TruncatedCount", kHeader + "model {\npath=rock.gmf\nuserdata:\n\x01", true, 1,
                  "Bad user data count"},
        TBadScene{"ZeroUserdata",
                  kHeader + "model {\npath=rock.gmf\nuserdata:\n" + Int32LE(0) + "\n}\n" + kRock,
                  true, 2, ""},
        TBadScene{"NestedTenThousandDeep",
                  kHeader + Repeat("group {\n", 10000) + kRock + Repeat("}\n", 10000) + kRock, true,
                  1, "nested more than 64 deep"},
        TBadScene{"DeepUserdataSkipped",
                  kHeader + Repeat("group {\n", 70) + "model {\nuserdata:\n" + Int32LE(6) +
                      "}\n}\n}\n" + Repeat("}\n", 70) + kRock,
                  true, 1, "nested more than 64 deep"},
        TBadScene{"ResolutionHuge", kHeader + "terrain {\nresolution=1000000000\n}\n" + kRock, true,
                  1, ""},
        TBadScene{"ResolutionNegative", kHeader + "terrain {\nresolution=-64\n}\n" + kRock, true, 1,
                  ""},
        TBadScene{"ResolutionNotSixtyFour", kHeader + "terrain {\nresolution=100\n}\n" + kRock,
                  true, 1, ""},
        TBadScene{"ResolutionBeyond8192", kHeader + "terrain {\nresolution=16384\n}\n" + kRock,
                  true, 1, ""},
        TBadScene{"Binary", kHeader + std::string("\x00\xff{=}\x01\n\x80model {\n\0\0", 16) + kRock,
                  true, 1, ""},
        TBadScene{"EqualsOnly", kHeader + "=\n==\nmodel {\n=\n==\n\"=\n}\n", true, 0,
                  "Failed to load model \"\""}),
    [](const testing::TestParamInfo<TBadScene>& info) { return std::string(info.param.name); });

// A missing companion file is the loaders' message; the terrain stays.
TEST_F(SceneFileTest, TerrainWithoutCompanionFilesWarnsAndStays) {
    // With no companion files, each of the three loaders logs its own warning, and the terrain is
    // still the root's only child.
    TPivot* root = Load(kHeader + "terrain {\nresolution=64\nhiddentiles=1\n}\n");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->CountChildren(), 1);
    EXPECT_EQ(root->GetChild(1)->GetClass(), CLASS_TERRAIN);
    // Companion paths come from the scene path without ".qsn". For example, "scene.qsn" gives
    // "<dir>/scene_height.raw", "<dir>/scene_alpha.dds" and "<dir>/scene.vis".
    const std::string base = dir.str() + "/scene";
    EXPECT_EQ(Logged("Warning: Failed to load heightmap \"" + base + "_height.raw\"."), 1);
    EXPECT_EQ(Logged("Warning: Failed to load alphamap \"" + base + "_alpha.dds\"."), 1);
    EXPECT_EQ(Logged("Warning: Failed to load file \"" + base + ".vis\"."), 1);
}

TEST_F(SceneFileTest, WrongSizeCompanionFilesWarn) {
    // 100 bytes is not 64 × 64 = 4096, one byte per tile, so the visibility file is expected to be
    // reported as the wrong size.
    dir.Write("scene.vis", std::string(100, '\0'));
    // ImageMagick's convert writes an uncompressed 32 × 32 DDS, which does not match a
    // 64-resolution terrain. The test needs /usr/bin/convert and stops if it exits nonzero.
    ASSERT_EQ(RunProgram({"/usr/bin/convert", "-size", "32x32", "xc:red", "-define",
                          "dds:compression=none", dir.str() + "/scene_alpha.dds"}),
              0);
    TPivot* root = Load(kHeader + "terrain {\nresolution=64\nhiddentiles=1\n}\n");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Logged("Warning: Wrong size alphamap \"" + dir.str() + "/scene_alpha.dds\"."), 1);
    EXPECT_EQ(Logged("Warning: Visibility file is wrong size."), 1);
}

} // namespace
} // namespace vantor::test
