/*
 * Reads a script argument at a stack index as the C++ type a binding expects. Booleans count as 0
 * or 1 for numbers, and only LuaArgObject can raise a script error.
 */
#include "script/lua_values.h"

#include "script/lua_object.h"

namespace vantor {

int LuaArgInt(lua_State* L, int index) {
    if (lua_isboolean(L, index)) return lua_toboolean(L, index);
    // A numeric string such as "12" converts to 12; a value that is neither a number nor a numeric
    // string gives 0.
    return static_cast<int>(lua_tointeger(L, index));
}

double LuaArgNumber(lua_State* L, int index) {
    if (lua_isboolean(L, index)) return lua_toboolean(L, index);
    return lua_tonumber(L, index);
}

std::string LuaArgString(lua_State* L, int index) {
    switch (lua_type(L, index)) {
    case LUA_TNONE:
    case LUA_TNIL:
        return "";
    case LUA_TBOOLEAN:
        return lua_toboolean(L, index) ? "true" : "false";
    case LUA_TSTRING:
    case LUA_TNUMBER: {
        size_t length = 0;
        // For a number, lua_tolstring turns the stack slot itself into a string, so the value at
        // index is a string afterwards.
        const char* text = lua_tolstring(L, index, &length);
        return std::string(text, length);
    }
    default:
        // Tables, userdata, functions and threads give their type name, for example "table".
        return luaL_typename(L, index);
    }
}

TObject* LuaArgObject(lua_State* L, int index) {
    switch (lua_type(L, index)) {
    case LUA_TNUMBER:
    case LUA_TBOOLEAN:
    case LUA_TFUNCTION:
        // luaL_error raises the script error and does not come back here.
        luaL_error(L, "Value at index (%d) is not an object.", index);
        return nullptr;
    default:
        return ToLuaObject(L, index);
    }
}

} // namespace vantor
