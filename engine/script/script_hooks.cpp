#include "platform/graphics.h"
#include "scene/world.h"
#include "scene/world_hooks.h"
#include "script/lua_guard.h"
#include "script/lua_object.h"
#include "script/script_host.h"

namespace vantor {

namespace {

// Calls the global function name, if the script state defines one, with
// the object as its only argument (none when null); the stack is restored.
void CallGlobalHook(const char* name, TObject* argument) {
    TLuaState* state = ScriptState();
    if (!state || state->corrupt) return;
    const int top = state->StackSize();
    if (state->SetFunction(name)) {
        if (argument) state->PushObject(argument);
        state->Invoke(argument ? 1 : 0, 0);
    }
    state->SetStackSize(top);
}

void FlipHook(void*) {
    CallGlobalHook("FlipHook", nullptr);
}

void WorldHook(const char* name, TWorld* world) {
    CallGlobalHook(name, world);
}

// objecttable[model][function], looked up in a protected call: the tables'
// metamethods may raise errors.
int FindModelFunction(lua_State* L) {
    lua_getglobal(L, "objecttable");
    if (!lua_istable(L, -1)) return 0;
    lua_pushvalue(L, 1);
    lua_gettable(L, -2);
    if (!lua_istable(L, -1)) return 0;
    lua_pushvalue(L, 2);
    lua_gettable(L, -2);
    if (!lua_isfunction(L, -1)) return 0;
    lua_insert(L, -2);
    return 2; // the function and its object
}

// Calls the function of the model's script object with the object; 0 when
// the object or the function is missing or the call fails.
int ModelScript(TEntity* model, const char* function) {
    TLuaState* state = ScriptState();
    if (!state) return 0;
    if (state->corrupt) return 1;
    lua_State* L = state->L;
    // A model that scripts never saw has no object: no handle just to find that.
    if (!HasLuaObject(L, model)) return 0;
    const int top = state->StackSize();
    lua_pushcfunction(L, LuaGuarded<FindModelFunction>);
    PushLuaObject(L, model);
    lua_pushstring(L, function);
    int result = 0;
    if (lua_pcall(L, 2, 2, 0) == 0 && lua_isfunction(L, -2)) result = state->Invoke(1, 0);
    state->SetStackSize(top);
    return result;
}

} // namespace

void RegisterScriptHooks() {
    static bool flipHookAdded = false;
    if (!flipHookAdded) AddFlipHook(FlipHook);
    flipHookAdded = true;
    WorldUpdateHooks().callWorldHook = WorldHook;
    WorldUpdateHooks().callModelScript = ModelScript;
}

} // namespace vantor
