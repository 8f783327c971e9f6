#pragma once
// The process-wide script host: the one script state, the last script
// error, the automatic collection interval and the error hook.

#include "script/global_vars.h"
#include "script/lua_error.h"
#include "script/lua_state.h"

#include <memory>
#include <string>

namespace vantor {

// The script state; null until the renderer's start-up creates it.
TLuaState* ScriptState();
// Creates the script state when none exists; lives to the end of the process.
TLuaState* CreateScriptState();

// The pending script error, or null.
TLuaError* LastScriptError();
void SetLastScriptError(const TLuaError& error);
void ClearLastScriptError();

// Milliseconds between automatic collections after Invoke; 0 or less: none.
extern int LuaCollectGarbageInterval;

// Called by DoString after a script error.
using TLuaErrorHook = void (*)(TLuaState* state);
void SetLuaErrorHook(TLuaErrorHook hook);
TLuaErrorHook LuaErrorHook();

// once != 0: Require(path) on the script state; otherwise DoFile(path, 0).
// 0 when there is no script state.
int RunScript(const std::string& path, int once = 0);

// Runs every ".lua" file of folder, sorted by name; a failing script shows
// its error and the next one still runs. A missing folder runs nothing.
void RunStartScripts(const std::string& folder);
// The same with the engine's own start scripts, carried in the library, run
// among folder's in name order; a script of folder replaces the engine's one
// of the same name.
void RunEngineStartScripts(const std::string& folder);

// Joins the flip and the world update to the script state (engine start-up);
// a later call fills the world hooks again, the flip hook is added once.
void RegisterScriptHooks();

} // namespace vantor
