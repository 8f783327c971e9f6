/*
 * Exercises running Lua files. Require runs each resolved file once however its name is spelled.
 * DoFile and LoadFile pass arguments and results through the stack. Errors carry the file and
 * line, and the first pending error is kept. Only plain and abstract paths are opened, and start
 * folders run their .lua files in name order. Most tests count runs through the global that
 * kCounter increments.
 */
#include "script_fixture.h"

#include "runtime/abstract_path.h"
#include "support/case_name.h"

#include <algorithm>

namespace vantor::test {
namespace {

// Each run of the file adds one to the global "runs".
constexpr const char* kCounter = "runs = (runs or 0) + 1\n";

using ScriptRunTest = ScriptTest;

TEST_F(ScriptRunTest, RequireRunsAModuleOncePerFile) {
    const std::string path = dir.Write("sr_once.lua", kCounter);
    RegisterAbstractPath(dir.str());
    // All four spellings resolve to the same file, so only the first call runs it and runs stays
    // 1.
    EXPECT_EQ(lua->Require(path), 1);
    EXPECT_EQ(lua->Require(dir.str() + "/SR_ONCE"), 1);
    EXPECT_EQ(lua->Require("abstract::sr_once.lua"), 1);
    ASSERT_EQ(lua->DoString("require('abstract::Sr_Once')"), 1);
    EXPECT_EQ(lua->GetInt("runs"), 1);
}

TEST_F(ScriptRunTest, AScriptThatRequiresItselfRunsOnce) {
    const std::string path = dir.str() + "/sr_self.lua";
    // The file requires its own path while it is still running. runs stays 1, so the nested
    // require does not start it again.
    dir.Write("sr_self.lua", std::string(kCounter) + "require('" + path + "')\n");
    EXPECT_EQ(lua->Require(path), 1);
    EXPECT_EQ(lua->GetInt("runs"), 1);
}

TEST_F(ScriptRunTest, MissingModuleIsReported) {
    EXPECT_EQ(lua->Require(dir.str() + "/sr_missing"), 0);
    ASSERT_NE(LastScriptError(), nullptr);
    EXPECT_EQ(LastScriptError()->text, "cannot open " + dir.str() + "/sr_missing");
    // A pending error is not replaced by a later "cannot open".
    EXPECT_EQ(lua->DoFile(dir.str() + "/other.lua"), 0);
    EXPECT_EQ(LastScriptError()->text, "cannot open " + dir.str() + "/sr_missing");
}

TEST_F(ScriptRunTest, RunScriptRepeatsUnlessOnce) {
    // runs is read from the state that CreateScriptState returns, not from the fixture's lua.
    TLuaState* state = CreateScriptState();
    state->SetInt("runs", 0);
    const std::string path = dir.Write("sr_run.lua", kCounter);
    // The two calls with 0 run the file each time; of the two calls with 1, only the first runs
    // it, giving 3.
    EXPECT_EQ(RunScript(path, 0), 1);
    EXPECT_EQ(RunScript(path, 0), 1);
    EXPECT_EQ(RunScript(path, 1), 1);
    EXPECT_EQ(RunScript(path, 1), 1);
    EXPECT_EQ(state->GetInt("runs"), 3);
}

TEST_F(ScriptRunTest, DoFileKeepsResultsAndTakesArguments) {
    const std::string path = dir.Write("sr_args.lua", "local a, b = ...\nreturn a * b, 'x'\n");
    lua->PushInt(6);
    lua->PushInt(7);
    // The 2 hands both pushed ints to the chunk as its ... values. Both results stay on the stack
    // in order, so they pop in reverse.
    ASSERT_EQ(lua->DoFile(path, 2), 1);
    ASSERT_EQ(lua->StackSize(), 2);
    EXPECT_EQ(lua->PopString(), "x");
    EXPECT_EQ(lua->PopInt(), 42);
}

TEST_F(ScriptRunTest, LoadFileCompilesWithoutRunning) {
    const std::string path = dir.Write("sr_load.lua", kCounter);
    // LoadFile leaves the compiled chunk on the stack as one value. Invoke(0, 0) then calls it
    // with no arguments and no results.
    ASSERT_EQ(lua->LoadFile(path, 0), 1);
    EXPECT_EQ(lua->StackSize(), 1);
    EXPECT_EQ(lua->GetInt("runs"), 0);
    ASSERT_EQ(lua->Invoke(0, 0), 1);
    EXPECT_EQ(lua->GetInt("runs"), 1);
}

TEST_F(ScriptRunTest, ErrorsInFilesNameTheFile) {
    const std::string path = dir.Write("sr_bad.lua", "x = 1\nx.y = 2\n");
    EXPECT_EQ(lua->DoFile(path), 0);
    ASSERT_NE(LastScriptError(), nullptr);
    EXPECT_EQ(LastScriptError()->file, path);
    EXPECT_EQ(LastScriptError()->linenumber, 2);
    EXPECT_EQ(LinesStarting("Lua error: " + path + ":2:").size(), 1u);
}

// Code is only run from files and the engine's own archives.
TEST_F(ScriptRunTest, RefusesOtherProtocols) {
    const std::string path = dir.Write("sr_net.lua", kCounter);
    for (const std::string& url :
         std::vector<std::string>{"http::example.com/x.lua", "ftp::x.lua", "buf::" + path}) {
        ClearLastScriptError();
        EXPECT_EQ(lua->DoFile(url), 0) << url;
        EXPECT_EQ(lua->LoadFile(url), 0) << url;
        ASSERT_NE(LastScriptError(), nullptr);
        EXPECT_EQ(LastScriptError()->text, "cannot open " + url);
    }
    // From Lua, dofile on a refused protocol does not raise an error: the chunk succeeds, r is 0
    // and the file never runs.
    EXPECT_EQ(lua->DoString("r = dofile('buf::" + path + "')"), 1);
    EXPECT_EQ(lua->GetInt("r"), 0);
    EXPECT_EQ(lua->GetInt("runs"), 0);
    RegisterAbstractPath(dir.str());
    // The same file through abstract:: is accepted once its folder is registered.
    EXPECT_EQ(lua->DoFile("abstract::sr_net.lua"), 1);
    EXPECT_EQ(lua->GetInt("runs"), 1);
}

TEST_F(ScriptRunTest, StartScriptsRunInNameOrderPastFailures) {
    // The names make the broken file sort between the two that work.
    dir.Write("start/b_broken.lua", "x = = 1");
    dir.Write("start/a_first.lua", "order = 'a'");
    dir.Write("start/c_last.LUA", "order = order .. 'c'");
    dir.Write("start/notes.txt", "order = 'wrong'");
    TLuaState* state = CreateScriptState();
    RunStartScripts(dir.str() + "/start");
    // Only a_first and c_last ran. The .LUA extension matched regardless of case, notes.txt was
    // skipped, and the syntax error in b_broken did not stop the run.
    EXPECT_EQ(state->GetString("order"), "ac");
    // The failure shows up as a log line with its file and line, but it leaves no pending error.
    EXPECT_EQ(LastScriptError(), nullptr);
    const auto invoked = LinesStarting("Invoking script ");
    ASSERT_EQ(invoked.size(), 3u);
    EXPECT_EQ(invoked[0], "Invoking script \"" + dir.str() + "/start/a_first.lua\"...");
    EXPECT_EQ(LinesStarting(dir.str() + "/start/b_broken.lua:1:").size(), 1u);
    RunStartScripts(dir.str() + "/absent");
}

struct EngineStartCase {
    const char* name;
    std::vector<std::string> files;   // below the start folder
    std::vector<std::string> invoked; // "" stands for the engine's init.lua
};

class EngineStartScripts : public ScriptTest,
                           public ::testing::WithParamInterface<EngineStartCase> {};

TEST_P(EngineStartScripts, RunAmongTheFolderOnesUnlessReplaced) {
    const EngineStartCase& c = GetParam();
    for (const std::string& file : c.files)
        dir.Write("start/" + file, "started = (started or '') .. '" + file + ";'");
    TLuaState* state = CreateScriptState();
    state->DoString("started = nil");
    RunEngineStartScripts(dir.str() + "/start");
    std::vector<std::string> expected;
    std::string started;
    for (const std::string& file : c.invoked) {
        // An empty entry stands for the engine's start script, which is logged under its incbin
        // path but adds nothing to started.
        const std::string path =
            file.empty() ? "incbin::scripts/start/init.lua" : dir.str() + "/start/" + file;
        expected.push_back("Invoking script \"" + path + "\"...");
        if (!file.empty()) started += file + ";";
    }
    EXPECT_EQ(LinesStarting("Invoking script "), expected);
    EXPECT_EQ(state->GetString("started"), started);
    const bool engine = std::find(c.invoked.begin(), c.invoked.end(), "") != c.invoked.end();
    // The ready line appears exactly once in the cases where the engine's script ran, and never
    // otherwise.
    EXPECT_EQ(LinesStarting("Script host ready: Lua 5.1").size(), engine ? 1u : 0u);
}

// In no_folder the engine script runs alone. In replaced_in_any_case, INIT.lua replaces it even
// though its case differs.
INSTANTIATE_TEST_SUITE_P(
    Script, EngineStartScripts,
    ::testing::Values(EngineStartCase{"no_folder", {}, {""}},
                      EngineStartCase{"in_name_order", {"a.lua", "z.lua"}, {"a.lua", "", "z.lua"}},
                      EngineStartCase{"replaced_in_any_case", {"INIT.lua"}, {"INIT.lua"}}),
    CaseName());

} // namespace
} // namespace vantor::test
