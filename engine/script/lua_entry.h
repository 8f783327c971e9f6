#pragma once
// Looking up a script object's function: table[key][function] for a global
// table, as models' class and object tables keep them.

#include <lua.hpp>

namespace vantor {

// Arguments: the global table's name, the key, the function's name. Leaves
// the function and its entry (2 results), or nothing. Run it protected: the
// tables' metamethods may raise errors.
int FindEntryFunction(lua_State* L);

} // namespace vantor
