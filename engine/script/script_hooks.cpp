#include "platform/graphics.h"
#include "scene/world.h"
#include "scene/world_hooks.h"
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

} // namespace

void RegisterScriptHooks() {
    static bool flipHookAdded = false;
    if (!flipHookAdded) AddFlipHook(FlipHook);
    flipHookAdded = true;
    WorldUpdateHooks().callWorldHook = WorldHook;
}

} // namespace vantor
