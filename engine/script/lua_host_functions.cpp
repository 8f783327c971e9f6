/*
 * Defines the functions the host installs in every interpreter and registers each one as a global
 * through SetLuaFunction, so engine exceptions thrown inside them are caught by LuaGuarded. The
 * global store functions forward straight to global_vars; dofile and require find the owning
 * TLuaState through the registry and push 1 or 0 instead of the chunk's results.
 */
#include "script/lua_host_functions.h"

#include "runtime/log.h"
#include "script/lua_guard.h"
#include "script/lua_object.h"
#include "script/lua_values.h"
#include "script/script_host.h"

namespace vantor {

namespace {

int LuaPrint(lua_State* L) {
    Print(LuaArgString(L, 1));
    return 0;
}

// Pushes 0 when the interpreter has no TLuaState as well as when the file fails; arguments after
// the path are not passed on to the chunk.
int LuaDoFile(lua_State* L) {
    TLuaState* state = TLuaState::From(L);
    lua_pushinteger(L, state ? state->DoFile(LuaArgString(L, 1), 0) : 0);
    return 1;
}

int LuaRequire(lua_State* L) {
    TLuaState* state = TLuaState::From(L);
    lua_pushinteger(L, state ? state->Require(LuaArgString(L, 1)) : 0);
    return 1;
}

int LuaRunScript(lua_State* L) {
    lua_pushinteger(L, RunScript(LuaArgString(L, 1), LuaArgInt(L, 2)));
    return 1;
}

int LuaSetGlobalNumber(lua_State* L) {
    // The number is narrowed to float: 16777217 is stored as 16777216.
    SetGlobalNumber(LuaArgString(L, 1), static_cast<float>(LuaArgNumber(L, 2)));
    return 0;
}

int LuaGetGlobalNumber(lua_State* L) {
    lua_pushnumber(L, GetGlobalNumber(LuaArgString(L, 1)));
    return 1;
}

int LuaSetGlobalString(lua_State* L) {
    SetGlobalString(LuaArgString(L, 1), LuaArgString(L, 2));
    return 0;
}

int LuaGetGlobalString(lua_State* L) {
    const std::string value = GetGlobalString(LuaArgString(L, 1));
    // Pushed with its length, so embedded zero bytes survive.
    lua_pushlstring(L, value.data(), value.size());
    return 1;
}

int LuaSetGlobalObject(lua_State* L) {
    SetGlobalObject(LuaArgString(L, 1), LuaArgObject(L, 2));
    return 0;
}

int LuaGetGlobalObject(lua_State* L) {
    PushLuaObject(L, GetGlobalObject(LuaArgString(L, 1)));
    return 1;
}

} // namespace

void RegisterHostFunctions(lua_State* L) {
    SetLuaFunction<LuaPrint>(L, "Print");
    // Scripts load through the engine's paths and archives, never from
    // outside them.
    SetLuaFunction<LuaDoFile>(L, "dofile");
    SetLuaFunction<LuaRequire>(L, "require");
    SetLuaFunction<LuaRunScript>(L, "RunScript");
    SetLuaFunction<LuaSetGlobalNumber>(L, "SetGlobalNumber");
    SetLuaFunction<LuaGetGlobalNumber>(L, "GetGlobalNumber");
    SetLuaFunction<LuaSetGlobalString>(L, "SetGlobalString");
    SetLuaFunction<LuaGetGlobalString>(L, "GetGlobalString");
    SetLuaFunction<LuaSetGlobalObject>(L, "SetGlobalObject");
    SetLuaFunction<LuaGetGlobalObject>(L, "GetGlobalObject");
}

} // namespace vantor
