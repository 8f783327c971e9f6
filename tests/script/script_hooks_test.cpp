/*
 * Drives UpdateWorld with hooks defined in Lua and checks what the engine passes to them.
 * UpdatePhysicsHook and UpdateWorldHook receive the world, and model script objects get their
 * Update call. A failing hook is logged and the update continues. In each case the Lua stack ends
 * at the height it had before. RegisterScriptHooks is called before CreateWorld, and the script
 * state used is the one the world's start-up created.
 */
#include "script_fixture.h"

#include "scene/pivot.h"
#include "scene/world.h"
#include "scene/world_api.h"

namespace vantor::test {
namespace {

using ScriptHooksTest = ScriptTest;

TEST_F(ScriptHooksTest, WorldUpdateCallsTheScriptHooksWithTheWorld) {
    RegisterScriptHooks();
    TWorld* world = CreateWorld();
    ASSERT_NE(world, nullptr);
    TLuaState* state = ScriptState();
    ASSERT_NE(state, nullptr); // the world's renderer start-up creates it
    ASSERT_EQ(state->DoString("steps, updates = 0, 0\n"
                              "function UpdatePhysicsHook(w) steps = steps + 1; stepped = w end\n"
                              "function UpdateWorldHook(w) updates = updates + 1; updated = w end"),
              1);
    // Recording the height lets the test show that calling the hooks pops everything it pushed.
    const int top = state->StackSize();
    UpdateWorld(2);
    // UpdateWorld(2) gives two physics steps but only one world update, so the two counters
    // differ.
    EXPECT_EQ(state->GetInt("steps"), 2);
    EXPECT_EQ(state->GetInt("updates"), 1);
    EXPECT_EQ(state->GetObject("stepped"), world);
    EXPECT_EQ(state->GetObject("updated"), world);
    EXPECT_EQ(state->StackSize(), top);

    // A hook that fails is logged; the update goes on.
    state->DoString("function UpdateWorldHook() error('hook failed') end");
    UpdateWorld(1);
    // The redefined world hook fails once in this update, which gives exactly one error line, and
    // the stack is still balanced.
    EXPECT_EQ(LinesStarting("Lua error: ").size(), 1u);
    EXPECT_EQ(state->StackSize(), top);
    state->DoString("UpdatePhysicsHook, UpdateWorldHook, stepped, updated = nil");
    FreeWorld(world);
}

TEST_F(ScriptHooksTest, ModelsCallTheirScriptObjects) {
    RegisterScriptHooks();
    TWorld* world = CreateWorld();
    ASSERT_NE(world, nullptr);
    TLuaState* state = ScriptState();
    TPivot* scripted = CreatePivot();
    TPivot* plain = CreatePivot();
    // Both pivots are queued for updates; only scripted gets an entry in objecttable below.
    for (TPivot* model : {scripted, plain})
        world->updatemodels.AddLast(model->autogrouplink, model);
    // The pivot becomes a Lua value so that it can key objecttable, the table that maps a model to
    // its script object.
    state->SetObject("scripted", scripted);
    // Methods come from the class through the object's metatable.
    ASSERT_EQ(
        state->DoString("local class = {Update = function(self) self.calls = self.calls + 1 end}\n"
                        "object = setmetatable({calls = 0}, {__index = class})\n"
                        "objecttable = {[scripted] = object}"),
        1);
    const int top = state->StackSize();
    UpdateWorld(1);
    UpdateWorld(1);
    // calls is a field of a table, so it is copied to a global for GetInt to read.
    ASSERT_EQ(state->DoString("calls = object.calls"), 1);
    EXPECT_EQ(state->GetInt("calls"), 2);
    // The model without a script object left the list at its first update.
    EXPECT_EQ(world->updatemodels.Count(), 1);
    EXPECT_EQ(state->StackSize(), top);
    // Clears the globals that refer to the pivot and its table before the world is freed.
    state->DoString("objecttable, object, scripted = nil");
    FreeWorld(world);
}

} // namespace
} // namespace vantor::test
