#include "platform/graphics.h"
#include "scene/world.h"
#include "scene/world_hooks.h"
#include "script/lua_entry.h"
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
    lua_pushcfunction(L, LuaGuarded<FindEntryFunction>);
    lua_pushstring(L, "objecttable");
    PushLuaObject(L, model);
    lua_pushstring(L, function);
    int result = 0;
    if (lua_pcall(L, 3, 2, 0) == 0 && lua_isfunction(L, -2)) result = state->Invoke(1, 0);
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
