/*
 * Gives each engine object one Lua handle: a full userdata holding its pointer and one AddRef,
 * kept in a registry table keyed by the object's address as light userdata. The table's values are
 * weak, so it never keeps a handle alive; once Lua collects the handle, __gc releases the
 * reference and a later push makes a new handle. InstallObjectHandles must run before any other
 * function here.
 */
#include "script/lua_object.h"

#include "script/lua_guard.h"

namespace vantor {

namespace {

constexpr const char* kHandleTable = "vantor.handles";

struct THandle {
    TObject* object;
};

THandle* ToHandle(lua_State* L, int index) {
    void* p = lua_touserdata(L, index);
    // Only userdata whose metatable is the shared handle metatable count; lua_getmetatable pushes
    // nothing when there is none, so the early return comes before the two pops.
    if (!p || !lua_getmetatable(L, index)) return nullptr;
    luaL_getmetatable(L, kLuaHandleMetatable);
    const bool ours = lua_rawequal(L, -1, -2);
    lua_pop(L, 2);
    return ours ? static_cast<THandle*>(p) : nullptr;
}

int CollectHandle(lua_State* L) {
    if (THandle* h = ToHandle(L, 1)) {
        if (TObject* o = h->object) {
            h->object = nullptr;
            o->Release();
        }
    }
    return 0;
}

} // namespace

void InstallObjectHandles(lua_State* L) {
    lua_newtable(L);
    lua_newtable(L);
    lua_pushliteral(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_setfield(L, LUA_REGISTRYINDEX, kHandleTable);

    luaL_newmetatable(L, kLuaHandleMetatable);
    lua_pushcfunction(L, LuaGuarded<CollectHandle>);
    lua_setfield(L, -2, "__gc");
    lua_pop(L, 1);
}

void PushLuaObject(lua_State* L, TObject* object) {
    if (!object) {
        lua_pushnil(L);
        return;
    }
    lua_getfield(L, LUA_REGISTRYINDEX, kHandleTable);
    lua_pushlightuserdata(L, object);
    lua_rawget(L, -2);
    if (!lua_isnil(L, -1)) {
        lua_remove(L, -2);
        return;
    }
    lua_pop(L, 1);
    auto* h = static_cast<THandle*>(lua_newuserdata(L, sizeof(THandle)));
    h->object = object;
    object->AddRef();
    luaL_getmetatable(L, kLuaHandleMetatable);
    lua_setmetatable(L, -2);
    lua_pushlightuserdata(L, object);
    lua_pushvalue(L, -2);
    lua_rawset(L, -4);
    lua_remove(L, -2);
}

bool HasLuaObject(lua_State* L, TObject* object) {
    lua_getfield(L, LUA_REGISTRYINDEX, kHandleTable);
    lua_pushlightuserdata(L, object);
    lua_rawget(L, -2);
    const bool found = !lua_isnil(L, -1);
    lua_pop(L, 2);
    return found;
}

TObject* ToLuaObject(lua_State* L, int index) {
    const THandle* h = ToHandle(L, index);
    return h ? h->object : nullptr;
}

} // namespace vantor
