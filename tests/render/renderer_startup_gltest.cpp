// The renderer's start-up runs once per process, so each case starts this
// test program again as a child that runs one hidden test.

#include "assets/texture_caps.h"
#include "geometry/surface.h"
#include "platform/filesystem.h"
#include "platform/graphics.h"
#include "render/renderer_startup.h"
#include "runtime/abstract_path.h"
#include "runtime/error.h"
#include "startup/engine_startup.h"
#include "scene/world_api.h"
#include "script/child_process.h"
#include "script/script_host.h"
#include "support/gl_context.h"
#include "support/test_support.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace vantor::test {
namespace {

// The test looks for this whole sentence inside the child's stderr, so its wording and spacing,
// including the two spaces after the first period, must equal what the child prints.
constexpr const char* kOldGLSLError = "Error: GLSL 1.20 is not supported.  Please update your "
                                      "graphics drivers or replace your hardware.";

// VANTOR_SOURCE_DIR must be set, because a null result from getenv cannot build a std::string. A
// display failure returns 2 instead of reaching the world set-up, so the caller sees a non-zero
// result.
int StartRenderer() {
    InitializeEngine();
    if (!Graphics(64, 64)) return 2;
    RegisterAbstractPath(std::string(std::getenv("VANTOR_SOURCE_DIR")) + "/data/Shaders");
    CreateWorld();
    CreateWorld(); // the second world does not start the renderer again
    return 0;
}

// Hidden: run only as a child by the tests below.
TEST(RendererStartupChild, DISABLED_Start) {
    // Every check below reads process-wide state left by StartRenderer, so this assertion stops
    // the child before it queries GL state of a renderer that never started.
    ASSERT_EQ(RunGuarded(StartRenderer), 0);
    EXPECT_EQ(RendererInitialized, 1);
    EXPECT_NE(RendererQueryShader(), nullptr);
    ASSERT_NE(QueryCubeSurface(), nullptr);
    EXPECT_EQ(QueryCubeSurface()->CountVertices(), 24);
    EXPECT_EQ(QueryCubeSurface()->normalarray, nullptr);
    // Each starting value differs from the value expected below, so a query that writes nothing
    // fails its check instead of passing by accident.
    GLint frontFace = 0, alphaFunc = 0, depthMask = 1;
    glGetIntegerv(GL_FRONT_FACE, &frontFace);
    glGetIntegerv(GL_ALPHA_TEST_FUNC, &alphaFunc);
    glGetIntegerv(GL_DEPTH_WRITEMASK, &depthMask);
    EXPECT_EQ(frontFace, GL_CW);
    EXPECT_EQ(alphaFunc, GL_GREATER);
    EXPECT_EQ(depthMask, GL_FALSE);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
}

// Exit status of the child and the full text it wrote to stdout and stderr.
struct TChildOutput {
    int status;
    std::string out, err;
};

// Starts this same executable with gtest flags that enable the disabled tests and select only the
// hidden child test. env holds extra environment entries. TChildRun takes the argument list, the
// environment, the temporary folder and the two capture paths, and the last two are read back as
// run.stdoutfile and run.stderrfile.
TChildOutput RunStartInChild(std::vector<std::string> env) {
    TempDir dir;
    TChildRun run{{ExecutablePath(), "--gtest_also_run_disabled_tests",
                   "--gtest_filter=RendererStartupChild.DISABLED_Start"},
                  std::move(env),
                  dir.str(),
                  dir.str() + "/out.txt",
                  dir.str() + "/err.txt"};
    const int status = RunChild(run);
    // Both capture files are read here, while dir is still in scope.
    return {status, ReadFile(run.stdoutfile), ReadFile(run.stderrfile)};
}

// Splits on '\n' with getline. A final line without a newline is still kept, a trailing newline
// adds no empty line, and any '\r' stays at the end of its line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(RendererStartupTest, LogsTheDriverThenRunsTheStartScripts) {
    // The start script must already exist as a regular file, and the failure message names the
    // build target that produces it.
    const std::string script = StartScriptFolder() + "/init.lua";
    ASSERT_EQ(FileType(script), FILETYPE_FILE) << "build the target vantor_start_scripts";
    // The parent needs its own context to read MaxTextureUnits, and that value predicts the full
    // line the child prints. For example, 32 units gives "32 texture units supported.".
    ASSERT_TRUE(RequireGLContext());
    const std::string units = std::to_string(MaxTextureUnits()) + " texture units supported.";
    // No extra environment, so the child runs on the default driver.
    const TChildOutput child = RunStartInChild({});
    ASSERT_EQ(child.status, 0) << child.out << child.err;

    // Each entry is a prefix. Labels such as "OpenGL Version: " match any driver value after them,
    // while the texture-unit, conditional-render and script entries must match their whole text.
    const std::vector<std::string> expected = {"Vantor Engine 2.5",
                                               "Initializing Renderer...",
                                               "OpenGL Version: ",
                                               "GLSL Version: ",
                                               "Render device: ",
                                               "Vendor: ",
                                               "DrawBuffers2 supported: ",
                                               units,
                                               "GPU instancing supported: ",
                                               "Shader model 4.0 supported: ",
                                               "Conditional render supported: 0",
                                               "Invoking script \"" + script + "\"...",
                                               "Script host ready: Lua 5.1"};
    const std::vector<std::string> lines = Lines(child.out);
    auto at = lines.begin();
    // Each search starts at the previous match, so the prefixes must appear in this order, and
    // other lines may come between them. Because at is not moved past a match, one line could
    // satisfy two consecutive prefixes.
    for (const std::string& prefix : expected) {
        at = std::find_if(at, lines.end(), [&](const auto& l) { return l.starts_with(prefix); });
        ASSERT_NE(at, lines.end()) << "missing in order: " << prefix << "\n" << child.out;
    }
    // The banner must appear exactly once in the whole output, not merely once in order.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Vantor Engine 2.5"), 1);
}

TEST(RendererStartupTest, OldGLSLStopsWithTheDriverError) {
    // GLSL 1.10 on a GL 2.1 context: Mesa then gives no GLSL version string
    // at all. (A GL 2.0 override fails earlier: the display asks for 2.1.)
    const TChildOutput child =
        RunStartInChild({"MESA_GL_VERSION_OVERRIDE=2.1", "MESA_GLSL_VERSION_OVERRIDE=110"});
    // Only 255 counts here. A plain gtest assertion failure in the child would exit with 1
    // instead.
    EXPECT_EQ(child.status, 255) << child.out << child.err;
    EXPECT_NE(child.err.find(kOldGLSLError), std::string::npos) << child.err;
    const std::vector<std::string> lines = Lines(child.out);
    // The GLSL line is printed with an empty value and is matched as a whole line. Start-up must
    // stop before the DrawBuffers2 line.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "GLSL Version: "), lines.end()) << child.out;
    EXPECT_EQ(child.out.find("DrawBuffers2 supported"), std::string::npos);
}

TEST(RendererStartupTest, ReadsLeadingVersionNumbers) {
    // Only the leading number is read: "4.50" gives 4.5, and vendor text after "1.20" is ignored.
    // A null pointer or text without a leading number gives 0.
    EXPECT_DOUBLE_EQ(ParseGLVersion("4.50"), 4.5);
    EXPECT_DOUBLE_EQ(ParseGLVersion("1.20 NVIDIA via Cg compiler"), 1.2);
    EXPECT_EQ(ParseGLVersion(nullptr), 0);
    EXPECT_EQ(ParseGLVersion("unknown"), 0);
}

TEST(FlipHookTest, RunsTheScriptFunctionAtEveryFlip) {
    ASSERT_TRUE(RequireGLContext());
    TLuaState* lua = CreateScriptState();
    // Stack size before any hook runs. After a non-function FlipHook and after a hook that raises,
    // Flip must leave the Lua stack at this size.
    const int top = lua->StackSize();
    ASSERT_EQ(lua->DoString("flips = 0\nfunction FlipHook() flips = flips + 1 end"), 1);
    Flip(0);
    Flip(0);
    // Two flips gave two increments, so the hook ran once per Flip.
    EXPECT_EQ(lua->GetInt("flips"), 2);

    lua->DoString("FlipHook = 7");
    Flip(0);
    lua->DoString("function FlipHook() error('in hook') end");
    Flip(0);
    EXPECT_NE(LastScriptError(), nullptr);
    EXPECT_EQ(lua->StackSize(), top);
    // Removes the hook and the recorded error so later tests in this process start without either.
    lua->DoString("FlipHook = nil");
    ClearLastScriptError();
}

} // namespace
} // namespace vantor::test
