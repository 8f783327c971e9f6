/*
 * Exercises shader loading and use on a live GL context. A small program with an optional
 * WITH_TINT definition, three samplers and the apptime uniform is written to a temporary folder
 * registered as an abstract path, and each test loads it through LoadShader. The fixture sends
 * standard output into a TShaderLogCapture so that warnings can be compared, and TearDown unbinds
 * the current shader before putting the old writer back. Tests check separate programs per
 * definition, shared references per file set, how setters and SetShader keep the binding
 * consistent, recompilation after a display change, and that a compile or link failure throws with
 * the log and sources while leaving the cache and binding unchanged.
 */
#include "platform/graphics.h"
#include "render/shader.h"
#include "runtime/clock.h"
#include "runtime/error.h"
#include "support/gl_context.h"
#include "support/test_support.h"

#include "shader_fixture.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

namespace vantor {
namespace {

const char* const kVert = "void main() { gl_Position = ftransform(); }\n";
// tint is a uniform only when WITH_TINT is defined; otherwise it is a constant, so the plain
// program has no tint uniform. All three samplers feed the output so that each stays an active
// uniform.
const char* const kFrag =
    "#ifdef WITH_TINT\n"
    "uniform float tint;\n"
    "#else\n"
    "const float tint = 1.0;\n"
    "#endif\n"
    "uniform float apptime;\n"
    "uniform sampler2D texture0, texture3, texture31;\n"
    "void main() {\n"
    "    gl_FragColor = vec4(tint, apptime, 0.0, 1.0)\n"
    "        + texture2D(texture0, vec2(0.0)) + texture2D(texture3, vec2(0.0))\n"
    "        + texture2D(texture31, vec2(0.0));\n"
    "}\n";

// Returns the name of the program GL has bound, or 0 when none is bound.
GLint BoundProgram() {
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    return program;
}

class ShaderGLTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(test::RequireGLContext());
        // Writes the working pair and three broken sources, then registers the folder so
        // abstract::name finds them.
        dir_.Write("s/test.vert", kVert);
        dir_.Write("s/test.frag", kFrag);
        dir_.Write("s/bad_syntax.frag", "void main() { gl_FragColor = oops; }\n");
        dir_.Write("s/bad_syntax.vert", "void main() { gl_Position = oops; }\n");
        dir_.Write("s/unresolved.frag", "float f();\nvoid main() { gl_FragColor = vec4(f()); }\n");
        RegisterAbstractPath(dir_.str() + "/s");
        // old_ keeps the previous writer until TearDown hands it back.
        log_ = test::TShaderLogCapture::Install(&old_);
    }
    void TearDown() override {
        // Unbinding first means no test leaves its program current for the next one.
        SetShader(nullptr);
        SetStandardOutput(std::move(old_));
    }
    // Always uses GLSL version 120. frag names a file in the registered folder and defaults to
    // test.frag.
    static Ref<TShader> Load(const std::string& defines = "", const char* frag = "test.frag") {
        return LoadShader("abstract::test.vert", std::string("abstract::") + frag, defines, 120);
    }

    test::TempDir dir_;
    test::TShaderLogCapture* log_ = nullptr;
    std::unique_ptr<TTextLineWriter> old_;
};

TEST_F(ShaderGLTest, ADefinitionChangesTheProgram) {
    Ref<TShader> plain = Load();
    Ref<TShader> tinted = Load("#define WITH_TINT\n");
    ASSERT_TRUE(plain && tinted);
    EXPECT_EQ(plain->reference->compiled, 1);
    // Different definitions give separate references and programs, and tint is active only where
    // it is defined. apptime is looked up on its own, and camerarange stays null because the
    // source has no such uniform.
    EXPECT_NE(plain->reference->program, tinted->reference->program);
    EXPECT_EQ(plain->reference->GetUniform("tint", false), nullptr);
    EXPECT_NE(tinted->reference->GetUniform("tint", false), nullptr);
    EXPECT_NE(plain->reference->uniform_apptime, nullptr);
    EXPECT_EQ(plain->reference->uniform_camerarange, nullptr);
}

TEST_F(ShaderGLTest, SamplerNamedTextureNReadsUnitN) {
    Ref<TShader> s = Load();
    ASSERT_TRUE(s);
    // Each sampler already holds the unit number in its name, such as 31 for texture31, without
    // the test setting it.
    for (const int unit : {0, 3, 31}) {
        GLint value = -1;
        glGetUniformiv(s->reference->program,
                       s->reference->GetUniform("texture" + std::to_string(unit), false)->index,
                       &value);
        EXPECT_EQ(value, unit);
    }
}

TEST_F(ShaderGLTest, MissingUniformIsReportedOncePerProgram) {
    Ref<TShader> s = Load();
    ASSERT_TRUE(s);
    // The load's own output is dropped first. The two lookups and one SetFloat for the same
    // missing name must give a single warning, and the attribute gets a separate warning.
    log_->lines.clear();
    EXPECT_EQ(s->reference->GetUniform("nothing", true), nullptr);
    EXPECT_EQ(s->reference->GetUniform("nothing", true), nullptr);
    s->SetFloat("nothing", 1);
    EXPECT_EQ(s->reference->GetAttribute("nothing", true), nullptr);
    EXPECT_EQ(log_->lines, "Warning: Uniform \"nothing\" does not exist in shader.\n"
                           "Warning: Attribute \"nothing\" does not exist in shader.\n");
}

TEST_F(ShaderGLTest, SetterBindsItsOwnProgramAndRestoresTheCurrentOne) {
    Ref<TShader> current = Load();
    Ref<TShader> other = Load("#define WITH_TINT\n");
    SetShader(current);
    // Sets a uniform on a program that is not current. The current shader and the GL binding must
    // stay on current, while the value lands in other.
    SetShaderFloat(other, "tint", 0.25f);
    EXPECT_EQ(GetShader(), current.get());
    EXPECT_EQ(BoundProgram(), static_cast<GLint>(current->reference->program));
    float value = 0;
    glGetUniformfv(other->reference->program, other->reference->GetUniform("tint", false)->index,
                   &value);
    EXPECT_EQ(value, 0.25f);
}

TEST_F(ShaderGLTest, SecondHandleOfTheBoundProgramRefreshesTheAutomaticUniforms) {
    Ref<TShader> a = Load();
    Ref<TShader> b = Load();
    // The same files and definitions share one reference, so a and b name one GL program.
    ASSERT_EQ(a->reference.get(), b->reference.get());
    SetShader(a);
    // apptime is set while a is current. Switching to b, another handle of the same program, must
    // still push 7.5 into the program.
    SetAppTime(7.5f);
    SetShader(b);
    EXPECT_EQ(GetShader(), b.get());
    EXPECT_EQ(BoundProgram(), static_cast<GLint>(a->reference->program));
    float apptime = 0;
    glGetUniformfv(a->reference->program, a->reference->uniform_apptime->index, &apptime);
    EXPECT_EQ(apptime, 7.5f);
    SetShader(nullptr);
    EXPECT_EQ(BoundProgram(), 0);
    EXPECT_EQ(GetShader(), nullptr);
}

TEST_F(ShaderGLTest, CurrentProgramOutlivesItsLastHandleUntilUnbound) {
    Ref<TShader> s = Load();
    const std::string key = s->reference->name;
    SetShader(s);
    // Dropping the only handle while the program is bound keeps the reference in the registry. It
    // leaves only when unbound.
    s = nullptr;
    EXPECT_NE(TShaderReference::Find(key), nullptr);
    SetShader(nullptr);
    EXPECT_EQ(TShaderReference::Find(key), nullptr);
}

TEST_F(ShaderGLTest, ResetRecompilesFromTheStoredSources) {
    Ref<TShader> s = Load();
    // Reset drops the compiled state and the automatic uniform slots. The next SetShader compiles
    // again from the sources kept in the reference.
    s->reference->Reset();
    EXPECT_EQ(s->reference->compiled, 0);
    EXPECT_EQ(s->reference->uniform_apptime, nullptr);
    SetShader(s);
    EXPECT_EQ(s->reference->compiled, 1);
    EXPECT_EQ(BoundProgram(), static_cast<GLint>(s->reference->program));
    EXPECT_NE(s->reference->uniform_apptime, nullptr);
}

// Runs in a process of its own: reopening the display leaves the rest of
// this process's GL objects (textures, buffers) behind in the old context.
TEST_F(ShaderGLTest, ProgramsOfAClosedDisplayAreCompiledAgainUnderTheNextOne) {
    // The threadsafe style runs the death-test body in a fresh run of the test binary, so
    // reopening the display happens away from this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto reopen = [this] {
        Ref<TShader> used = Load();
        Ref<TShader> unused = Load("#define WITH_TINT\n");
        // Exit codes 2 and 3 separate a failed first compile from a failed reopen, and 1 means a
        // later check failed.
        if (used->reference->compiled != 1 || unused->reference->compiled != 1) std::exit(2);
        if (Graphics(256, 256) != 1) std::exit(3); // a new context: the old names mean nothing
        Ref<TShader> fresh = Load("#define A\n");
        SetShader(fresh);
        const GLint freshProgram = BoundProgram();
        // Freeing a program of the old context must not delete a new one
        // that happens to carry the same name.
        unused = nullptr;
        SetShader(used);
        // used must have been rebuilt under the new context: a name different from fresh's, a
        // valid program, bound by SetShader, and with apptime looked up again.
        const bool usedWorks = used->reference->program != static_cast<GLuint>(freshProgram) &&
                               glIsProgram(used->reference->program) &&
                               BoundProgram() == static_cast<GLint>(used->reference->program) &&
                               used->reference->uniform_apptime;
        SetShader(fresh);
        const bool freshWorks = BoundProgram() == freshProgram && glIsProgram(freshProgram);
        // glGetError also catches GL errors raised while handling the old programs.
        std::exit(usedWorks && freshWorks && glGetError() == GL_NO_ERROR ? 0 : 1);
    };
    EXPECT_EXIT(reopen(), ::testing::ExitedWithCode(0), "");
}

TEST_F(ShaderGLTest, CapabilitiesComeFromTheDriver) {
    // keep restores all three flags after DetectShaderCapabilities overwrites them.
    test::TScopedShaderCaps keep({1, 0, 0, ""});
    DetectShaderCapabilities();
    EXPECT_EQ(InstancingSupported, GLEW_ARB_draw_instanced ? 1 : 0);
    EXPECT_EQ(ShaderModel4Supported, GLEW_EXT_gpu_shader4 ? 1 : 0);
    // llvmpipe is not an NVIDIA driver.
    EXPECT_EQ(MaxPassSize, InstancingSupported ? 32 : 1);
}

// One broken program: its two files, the expected first line of the error, and the text that must
// follow the info log.
struct TBrokenProgram {
    const char* label;
    const char* vert;
    const char* frag;
    const char* message; // the error's first line
    const char* sources; // what follows the info log
};

class ShaderErrorTest : public ShaderGLTest,
                        public ::testing::WithParamInterface<TBrokenProgram> {};

TEST_P(ShaderErrorTest, ErrorCarriesTheInfoLogAndSourceAndLeavesNothingBehind) {
    const TBrokenProgram& p = GetParam();
    Ref<TShader> current = Load();
    SetShader(current);
    // Cache size with the good program loaded; the failed load must not change it.
    const size_t cached = TShaderCache::Count();
    std::string error;
    try {
        LoadShader(std::string("abstract::") + p.vert, std::string("abstract::") + p.frag, "", 120);
    } catch (const TRuntimeError& e) {
        error = e.what();
    }
    const std::string first = std::string("Error: ") + p.message + "\n";
    // rfind at position 0 only succeeds when the error starts with the message line.
    ASSERT_EQ(error.rfind(first, 0), 0u) << error;
    const size_t sources = error.find(p.sources);
    ASSERT_NE(sources, std::string::npos);
    // The source marker must come after more than the first line, so that some info log lies
    // between them.
    EXPECT_GT(sources, first.size()) << "no info log";
    // The dumped source holds the whole header, starting with the version line.
    EXPECT_NE(error.find("#version 120\n#define VX_MAX_PASS_SIZE"), std::string::npos);
    EXPECT_EQ(TShaderCache::Count(), cached);
    // The failed load leaves current as both the engine's shader and the GL binding.
    EXPECT_EQ(GetShader(), current.get());
    EXPECT_EQ(BoundProgram(), static_cast<GLint>(current->reference->program));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShaderErrorTest,
    ::testing::Values(
        TBrokenProgram{"fragment", "test.vert", "bad_syntax.frag",
                       "Failed to compile fragment shader object.", "\n\nSource:\n#version"},
        TBrokenProgram{"vertex", "bad_syntax.vert", "test.frag",
                       "Failed to compile vertex shader object.", "\n\nSource:\n#version"},
        TBrokenProgram{"link", "test.vert", "unresolved.frag", "Failed to link shader program.",
                       "\n\nVert source:\n#version"}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace vantor
