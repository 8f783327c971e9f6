#pragma once
// Engine objects in scripts: one full userdata per object holding a counted
// reference, found again through a table of weak values, so the same object
// always gives the same handle.

#include "core/object.h"

#include <lua.hpp>

namespace vantor {

// Creates the handle table and the handles' shared metatable.
void InstallObjectHandles(lua_State* L);
// Null pushes nil.
void PushLuaObject(lua_State* L, TObject* object);
// Whether the object has a handle now; one without can be no table's key.
bool HasLuaObject(lua_State* L, TObject* object);
// The object of a handle at index, or null for anything else.
TObject* ToLuaObject(lua_State* L, int index);

// Registry name of the metatable every handle shares.
inline constexpr const char* kLuaHandleMetatable = "vantor.handle";

} // namespace vantor
