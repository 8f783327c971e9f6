/*
 * Looks up global[key][name]; on success lua_insert puts the function below its entry table, which
 * a call then receives as its first argument.
 */
#include "script/lua_entry.h"

namespace vantor {

int FindEntryFunction(lua_State* L) {
    lua_getglobal(L, lua_tostring(L, 1));
    if (!lua_istable(L, -1)) return 0;
    lua_pushvalue(L, 2);
    lua_gettable(L, -2);
    if (!lua_istable(L, -1)) return 0;
    lua_pushvalue(L, 3);
    lua_gettable(L, -2);
    if (!lua_isfunction(L, -1)) return 0;
    lua_insert(L, -2);
    return 2;
}

} // namespace vantor
