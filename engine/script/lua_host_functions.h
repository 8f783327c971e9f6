#pragma once
// The functions the script host itself gives every interpreter: Print,
// the global variable store, RunScript, and its own "dofile" and "require".

struct lua_State;

namespace vantor {

void RegisterHostFunctions(lua_State* L);

} // namespace vantor
