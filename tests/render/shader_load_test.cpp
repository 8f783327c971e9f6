/*
 * Tests the GL-free side of shader handling: the header text ShaderHeader builds from the
 * capability flags and a version, the shader-model query, and LoadShader's caching in
 * TShaderCache, which reads and expands the files but waits for a context to compile. Loads with
 * the same files, definitions and version share one reference, keyed by the resolved paths, and
 * that reference leaves the registry when its last handle goes. Failures are checked too: a
 * missing file throws a TRuntimeError after a warning naming the data folder, and a failed include
 * gives a null handle and a warning.
 */
#include "render/shader.h"
#include "runtime/error.h"
#include "support/test_support.h"

#include "shader_fixture.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

// Version line first, left out for version 0, then the caller's definitions, then the engine
// symbols. The first case has shader model 4 on without instancing and expects no VX_SM4 line. The
// third, with both on, expects one with a space before its newline.
TEST(ShaderHeaderTest, VersionThenCallerDefinitionsThenEngineSymbols) {
    struct TCase {
        test::TShaderCaps caps;
        int version;
        const char* expected;
    };
    const TCase cases[] = {
        {{1, 0, 1, ""}, 120, "#version 120\n#define A 1\n#define VX_MAX_PASS_SIZE 1\n"},
        {{32, 1, 0, ""}, 0, "#define A 1\n#define VX_MAX_PASS_SIZE 32\n#define VX_INSTANCED\n"},
        {{64, 1, 1, ""},
         130,
         "#version 130\n#define A 1\n#define VX_MAX_PASS_SIZE 64\n#define VX_INSTANCED\n"
         "#define VX_SM4 \n"},
    };
    for (const TCase& c : cases) {
        test::TScopedShaderCaps caps(c.caps);
        EXPECT_EQ(ShaderHeader("#define A 1\n", c.version), c.expected);
    }
}

TEST(ShaderModelTest, FollowsTheShaderModel4Flag) {
    test::TScopedShaderCaps caps({1, 0, 1, ""});
    EXPECT_EQ(ShaderModel4(), 1);
    EXPECT_EQ(GetShaderModel(), 4);
    // Changed directly; the caps object still restores it at the end of the scope.
    ShaderModel4Supported = 0;
    EXPECT_EQ(GetShaderModel(), 3);
}

// Without a GL context programs are read and cached; they compile on first use.
class ShaderLoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitializeEngine();
        dir_.Write("shaders/plain.vert", "void main() { gl_Position = ftransform(); }\n");
        dir_.Write("shaders/plain.frag", "include part.glsl\n");
        dir_.Write("shaders/part.glsl", "void main() { gl_FragColor = vec4(1.0); }\n");
        dir_.Write("shaders/broken.frag", "include nowhere.glsl\n");
        RegisterAbstractPath(dir_.str() + "/shaders");
        log_ = test::TShaderLogCapture::Install(&old_);
    }
    void TearDown() override { SetStandardOutput(std::move(old_)); }

    test::TempDir dir_;
    test::TShaderLogCapture* log_ = nullptr;
    std::unique_ptr<TTextLineWriter> old_;
};

TEST_F(ShaderLoadTest, SameFilesAndDefinitionsShareOneReferenceUntilTheLastHandleGoes) {
    const size_t before = TShaderCache::Count();
    Ref<TShader> a = LoadShader("abstract::plain.vert", "abstract::plain.frag", "", 120);
    // Letter case in the abstract name does not matter, so b shares a's reference and refcount
    // becomes 2. Other definitions or version 0 make new references, three in all.
    Ref<TShader> b = LoadShader("abstract::PLAIN.vert", "abstract::plain.frag", "", 120);
    Ref<TShader> c = LoadShader("abstract::plain.vert", "abstract::plain.frag", "#define X\n", 120);
    Ref<TShader> d = LoadShader("abstract::plain.vert", "abstract::plain.frag", "", 0);
    ASSERT_TRUE(a && b && c && d);
    EXPECT_EQ(a->reference.get(), b->reference.get());
    EXPECT_EQ(a->reference->refcount, 2);
    EXPECT_NE(a->reference.get(), c->reference.get());
    EXPECT_NE(a->reference.get(), d->reference.get());
    EXPECT_EQ(TShaderCache::Count(), before + 3);

    const std::string v = AbstractPath("abstract::plain.vert");
    const std::string f = AbstractPath("abstract::plain.frag");
    // The key joins the resolved vertex path, the fragment path, the definitions and the version
    // with "|". Empty definitions therefore give "||120".
    const std::string key = v + "|" + f + "||120";
    EXPECT_EQ(a->reference->name, key);
    EXPECT_EQ(TShaderReference::Find(key), a->reference.get());
    EXPECT_EQ(a->reference->vertpath, v);
    // The stored source is the header plus the expanded include, ending in two newlines: one after
    // the included line and one added for the include line itself.
    EXPECT_EQ(a->reference->fragSource,
              ShaderHeader("", 120) + "void main() { gl_FragColor = vec4(1.0); }\n\n");
    EXPECT_EQ(
        c->reference->vertSource.rfind("#version 120\n#define X\n#define VX_MAX_PASS_SIZE ", 0),
        0u);
    EXPECT_NE(log_->lines.find("Loading shader \"" + v + "\", \"" + f + "\"...\n"),
              std::string::npos);

    // The reference outlives its first handle and leaves, with a "Deleting shader" line, only when
    // b goes too.
    a = nullptr;
    EXPECT_EQ(TShaderReference::Find(key), b->reference.get());
    b = nullptr;
    EXPECT_EQ(TShaderReference::Find(key), nullptr);
    EXPECT_NE(log_->lines.find("Deleting shader \"" + key + "\".\n"), std::string::npos);
    c = d = nullptr;
    EXPECT_EQ(TShaderCache::Count(), before);
}

TEST_F(ShaderLoadTest, AnEmptyPathLeavesItsStageWithoutSource) {
    // An empty fragment path skips that stage instead of failing the load.
    Ref<TShader> s = LoadShader("abstract::plain.vert", "", "", 120);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->reference->fragSource.empty());
    EXPECT_EQ(s->reference->fragpath, "");
}

TEST_F(ShaderLoadTest, MissingShaderFileIsARunTimeErrorAfterALineNamingTheDataFolder) {
    try {
        LoadShader("abstract::plain.vert", "abstract::absent.frag", "", 120);
        FAIL() << "no error";
    } catch (const TRuntimeError& e) {
        EXPECT_STREQ(e.what(), "Error: Shader file \"abstract::absent.frag\" not found.");
    }
    const std::string& log = log_->lines;
    // The warning's own line must list the registered shaders folder among the data folders it
    // names.
    const size_t hint = log.find("Warning: Cannot find \"abstract::absent.frag\": the data folder");
    ASSERT_NE(hint, std::string::npos) << log;
    const size_t end = log.find('\n', hint);
    EXPECT_NE(log.substr(hint, end - hint).find("\"" + dir_.str() + "/shaders\""),
              std::string::npos)
        << log;
}

TEST_F(ShaderLoadTest, MissingIncludeFailsTheLoadWithTheStagesMessage) {
    const size_t before = TShaderCache::Count();
    // A failed include gives a null handle rather than an exception, and nothing is added to the
    // cache.
    EXPECT_FALSE(LoadShader("abstract::plain.vert", "abstract::broken.frag", "", 120));
    EXPECT_NE(log_->lines.find("Warning: Failed to load fragment shader file \"" +
                               AbstractPath("abstract::broken.frag") + "\".\n"),
              std::string::npos);
    // The flag reads 0 afterwards, so a failed load does not leave it set.
    EXPECT_EQ(IncludeFailed, 0);
    EXPECT_EQ(TShaderCache::Count(), before);
}

TEST_F(ShaderLoadTest, UniformLookupsWaitForAContext) {
    Ref<TShader> s = LoadShader("abstract::plain.vert", "abstract::plain.frag", "", 120);
    ASSERT_TRUE(s);
    // Without a context, lookups return null and record no missing uniform, and SetShader leaves
    // no shader current.
    EXPECT_EQ(s->reference->GetUniform("anything", true), nullptr);
    s->SetFloat("anything", 1);
    SetShader(s);
    EXPECT_EQ(GetShader(), nullptr);
    EXPECT_EQ(s->reference->compiled, 0);
    EXPECT_TRUE(s->reference->missinguniforms.empty());
}

} // namespace
} // namespace vantor
