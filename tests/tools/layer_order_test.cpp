// The engine's layer order holds over the real source tree, and the check
// finds what breaks it.

#include "layer_rules.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vantor::layercheck {
namespace {

// CheckEngineTree gets the engine folder under VANTOR_SOURCE_DIR; each violation it finds becomes
// its own failure with Describe's text, so an empty result passes.
TEST(LayerOrder, EngineTreeKeepsTheOrder) {
    const auto found = CheckEngineTree(std::filesystem::path(std::getenv("VANTOR_SOURCE_DIR")) / "engine");
    for (const auto& v : found) ADD_FAILURE() << Describe(v);
}

struct TCase {
    const char* name;
    const char* path;
    const char* text;
    // How many violations CheckSource must report for text when it is checked as if it lived at
    // path.
    int violations;
};

// An include of a higher layer counts, but lower, peer and same-folder includes do not; the
// umbrella header counts from inside the engine; a GL call counts outside render and platform; GL
// headers used for constants, GL names in comments or strings, and words that merely start with
// "gl" do not count.
const TCase kCases[] = {
    {"IncludeOfHigherLayer", "scene/world.cpp", "#include \"render/renderer_startup.h\"\n", 1},
    {"IncludeOfLowerLayer", "render/batch.cpp", "#include \"scene/entity.h\"\n#include \"core/object.h\"\n", 0},
    {"IncludeOfPeerLayer", "assets/gmf_loader.cpp", "#include \"animation/bone.h\"\n", 0},
    {"IncludeOfSameFolderWithoutPath", "platform/stream.cpp", "#include \"stream.h\"\n", 0},
    {"UmbrellaHeaderFromInside", "render/light.cpp", "#include \"vantor.h\"\n", 1},
    {"GLCallInAssets", "assets/texture.cpp", "void F() {\n    glBindTexture(GL_TEXTURE_2D, 0);\n}\n", 1},
    {"GLHeaderForItsConstants", "geometry/surface.cpp", "#include <GL/glew.h>\nint t = GL_FLOAT;\n", 0},
    {"GLCallInRender", "render/batch.cpp", "#include <GL/glew.h>\nvoid F() { glFlush(); }\n", 0},
    {"GLCallInPlatform", "platform/graphics.cpp", "void F() { glFinish(); }\n", 0},
    {"GLNamesInCommentsAndStrings", "scene/camera.cpp",
     "// glFlush() is the renderer's\n/* #include \"render/x.h\"\n glClear(0); */\nconst char* s = \"glFinish()\";\n", 0},
    {"PlainWordsStartingWithGl", "scene/pick.cpp", "float gloss = global(1);\nglobalize(2);\n", 0},
};

class LayerRule : public testing::TestWithParam<TCase> {};

TEST_P(LayerRule, FindsEveryViolation) {
    const TCase& c = GetParam();
    const auto found = CheckSource(c.path, c.text);
    EXPECT_EQ(static_cast<int>(found.size()), c.violations);
    // Every violation must name the path that was passed in, not the included header.
    for (const auto& v : found) EXPECT_EQ(v.file, c.path);
}

INSTANTIATE_TEST_SUITE_P(Cases, LayerRule, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LayerOrder, TreeScanNamesFileLineAndUnplacedFolders) {
    const test::TempDir dir;
    dir.Write("scene/world.cpp", "// start\n#include \"audio/audio_device.h\"\n");
    dir.Write("scene/entity.h", "#include \"math/vec3.h\"\n");
    dir.Write("gizmos/widget.cpp", "\n");
    const auto found = CheckEngineTree(dir.path());
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].file, "gizmos");
    EXPECT_EQ(found[1].file, "scene/world.cpp");
    EXPECT_EQ(found[1].line, 2);
    EXPECT_NE(Describe(found[1]).find("audio"), std::string::npos);
}

} // namespace
} // namespace vantor::layercheck
