/*
 * Runs the ScriptTest fixture's Lua state through its engine-facing calls: strings and globals,
 * calls with pushed arguments and popped results, stack shrinking, shared object handles with
 * reference counts, logged errors after which the state still works, the error hook and the
 * collection time that Invoke refreshes.
 */
#include "script_fixture.h"

namespace vantor::test {
namespace {

using LuaStateTest = ScriptTest;

TEST_F(LuaStateTest, RunsStringsAndReadsGlobals) {
    ASSERT_EQ(lua->DoString("n = 6 * 7; s = 'a' .. 'b'; f = 0.5"), 1);
    EXPECT_EQ(lua->GetInt("n"), 42);
    EXPECT_EQ(lua->GetString("s"), "ab");
    EXPECT_FLOAT_EQ(lua->GetFloat("f"), 0.5f);
    EXPECT_EQ(lua->GetString("missing"), "");
    // A run string leaves nothing on the stack, and an absent global reads as an empty string.
    EXPECT_EQ(lua->StackSize(), 0);
}

TEST_F(LuaStateTest, CallsScriptFunctionsTheEngineWay) {
    ASSERT_EQ(lua->DoString("function Sum(a, b, c) return a + b, c .. '!' end"), 1);
    const int top = lua->StackSize();
    ASSERT_EQ(lua->SetFunction("Sum"), 1);
    lua->PushInt(40);
    lua->PushFloat(2.5);
    lua->PushString("done");
    // Three arguments in and two results back. The last result is on top, so "done!" pops first
    // and then 40 + 2.5 = 42.5.
    ASSERT_EQ(lua->Invoke(3, 2), 1);
    EXPECT_EQ(lua->PopString(), "done!");
    EXPECT_DOUBLE_EQ(lua->PopFloat(), 42.5);
    EXPECT_EQ(lua->StackSize(), top);
}

TEST_F(LuaStateTest, SetFunctionOfANonFunctionLeavesTheStack) {
    lua->SetInt("Hook", 5);
    lua->PushInt(1);
    // Neither a non-function global nor an absent name is pushed, so the earlier 1 stays the only
    // value.
    EXPECT_EQ(lua->SetFunction("Hook"), 0);
    EXPECT_EQ(lua->SetFunction("NoSuchHook"), 0);
    EXPECT_EQ(lua->StackSize(), 1);
}

TEST_F(LuaStateTest, StackSizeOnlyShrinks) {
    for (int i = 0; i < 4; ++i)
        lua->PushInt(i);
    // 9 is above the current 4, so nothing changes. Pop(1) drops 3, PopInt gives 2, and Pop(0) and
    // Pop(-3) remove nothing, leaving 2.
    lua->SetStackSize(9);
    EXPECT_EQ(lua->StackSize(), 4);
    lua->Pop(1);
    EXPECT_EQ(lua->PopInt(), 2);
    lua->Pop(0);
    lua->Pop(-3);
    EXPECT_EQ(lua->StackSize(), 2);
    lua->ClearStack();
    EXPECT_EQ(lua->StackSize(), 0);
}

TEST_F(LuaStateTest, OneObjectHasOneHandle) {
    Ref<TObject> object = MakeRef<TObject>();
    // Setting the same object twice must reuse one handle, so both globals are equal even under
    // rawequal.
    lua->SetObject("a", object);
    lua->SetObject("b", object);
    ASSERT_EQ(lua->DoString("same = (a == b) and rawequal(a, b) and 1 or 0"), 1);
    EXPECT_EQ(lua->GetInt("same"), 1);
    EXPECT_EQ(lua->GetObject("a"), object.get());
    EXPECT_EQ(object->RefCount(), 2); // the handle holds one reference
    lua->SetObject("a", nullptr);
    lua->SetObject("b", nullptr);
    lua->CollectGarbage();
    // Clearing both globals and collecting releases the handle's reference, leaving only the
    // Ref's.
    EXPECT_EQ(object->RefCount(), 1);
}

struct TScriptErrorCase {
    const char* label;
    const char* code;
    const char* file; // Lua names a chunk by its first line
    int line;
    const char* words;
};

const TScriptErrorCase kScriptErrors[] = {
    {"syntax", "x = = 1", "x = = 1", 1, " unexpected symbol near '='"},
    {"runtime", "local t = nil\nreturn t.field", "local t = nil...", 2,
     " attempt to index local 't' (a nil value)"},
    {"raised", "error('gave up')", "error('gave up')", 1, " gave up"},
};

class LuaScriptErrors : public ScriptTest,
                        public ::testing::WithParamInterface<TScriptErrorCase> {};

TEST_P(LuaScriptErrors, AreLoggedAndTheStateGoesOn) {
    const TScriptErrorCase& c = GetParam();
    EXPECT_EQ(lua->DoString(c.code), 0);
    const TLuaError* error = LastScriptError();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->file, c.file);
    EXPECT_EQ(error->linenumber, c.line);
    EXPECT_EQ(error->text, c.words);
    // Exactly one log line starts with "Lua error: ", followed by the parsed error's full text.
    const auto logged = LinesStarting("Lua error: ");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], "Lua error: " + error->fulltext);

    lua->ClearStack();
    // The same state runs another string after the failure, showing the error left it usable.
    EXPECT_EQ(lua->DoString("after = 1"), 1);
    EXPECT_EQ(lua->GetInt("after"), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LuaScriptErrors, ::testing::ValuesIn(kScriptErrors),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(LuaStateTest, ErrorHookFollowsAFailedString) {
    // Static so the capture-free lambda, which converts to a plain function pointer, can reach it;
    // it is reset because it outlives the test.
    static int calls;
    calls = 0;
    SetLuaErrorHook([](TLuaState*) { ++calls; });
    lua->DoString("ok = 1");
    lua->DoString("error('x')");
    // The hook is removed before the check so later tests don't run it; only the failing string
    // counted.
    SetLuaErrorHook(nullptr);
    EXPECT_EQ(calls, 1);
}

TEST_F(LuaStateTest, InvokeRefreshesTheCollectionTime) {
    ASSERT_EQ(lua->DoString("function F() end"), 1);
    // Backdates the timestamp by more than one interval; after Invoke it must be later than that
    // stale value plus an interval, so it was set to the current time.
    lua->lastcollectgarbagetime -= LuaCollectGarbageInterval + 1;
    const int stale = lua->lastcollectgarbagetime;
    ASSERT_EQ(lua->SetFunction("F"), 1);
    ASSERT_EQ(lua->Invoke(0, 0), 1);
    EXPECT_GT(lua->lastcollectgarbagetime, stale + LuaCollectGarbageInterval);
}

} // namespace
} // namespace vantor::test
