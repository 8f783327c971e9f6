#pragma once
// Arguments of the functions given to scripts, converted the way every
// binding converts them.

#include "core/object.h"

#include <lua.hpp>

#include <string>

namespace vantor {

// A boolean gives 0 or 1; anything else its number (0 when none).
int LuaArgInt(lua_State* L, int index);
double LuaArgNumber(lua_State* L, int index);
// Strings and numbers as text, booleans as "true"/"false", nil as "".
std::string LuaArgString(lua_State* L, int index);
// Nil gives null; a number, boolean or function raises a script error.
TObject* LuaArgObject(lua_State* L, int index);

} // namespace vantor
