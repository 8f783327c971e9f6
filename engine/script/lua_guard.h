#pragma once
// Functions given to Lua. Lua is built as C++ and its protected calls catch
// every exception, turning a foreign one into a meaningless status; so each
// function catches the engine's errors itself.

#include <lua.hpp>

#include <exception>
#include <string>

namespace vantor {

// Logs the script's traceback, writes what to standard error and ends the
// process with -1.
[[noreturn]] void HandleLuaException(lua_State* L, const std::string& what);

template <lua_CFunction F> int LuaGuarded(lua_State* L) {
    // Lua's own errors are not std::exceptions and pass through.
    try {
        return F(L);
    } catch (const std::exception& e) {
        HandleLuaException(L, e.what());
    }
}

// Sets the global name to the guarded function.
template <lua_CFunction F> void SetLuaFunction(lua_State* L, const char* name) {
    lua_pushcfunction(L, LuaGuarded<F>);
    lua_setglobal(L, name);
}

} // namespace vantor
