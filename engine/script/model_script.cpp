/*
 * Runs and calls model class scripts on the script state. RunClassScript runs a file and then its
 * create function with the model reference. CallClass and CallObject look up a function in
 * classtable or objecttable under a model's script handle and call it with that entry and the
 * extra arguments. Each entry point returns early when there is no state or the state is corrupt,
 * and it returns the stack to its starting height. The registration gives every interpreter
 * created afterwards the two tables.
 */
#include "script/model_script.h"

#include "assets/model_hooks.h"
#include "scene/entity.h"
#include "script/lua_entry.h"
#include "script/lua_guard.h"
#include "script/lua_object.h"
#include "script/script_host.h"

namespace vantor {

namespace {

void PushArg(lua_State* L, const TScriptArg& a) {
    switch (a.kind) {
    case TScriptArg::OBJECT:
        PushLuaObject(L, a.object);
        break;
    case TScriptArg::TEXT:
        lua_pushlstring(L, a.text.data(), a.text.size());
        break;
    case TScriptArg::NUMBER:
        lua_pushnumber(L, a.number);
        break;
    case TScriptArg::VECTOR:
        // A vector becomes a table {x, y, z}; each lua_setfield pops its number into the table at
        // -2.
        lua_createtable(L, 0, 3);
        for (const auto& [name, v] :
             {std::pair{"x", a.vector.x}, {"y", a.vector.y}, {"z", a.vector.z}}) {
            lua_pushnumber(L, v);
            lua_setfield(L, -2, name);
        }
        break;
    }
}

void ReadResult(lua_State* L, TScriptResult* result) {
    if (!result) return;
    result->returned = !lua_isnone(L, -1);
    result->truthy = lua_toboolean(L, -1) != 0;
    // lua_isstring is also true for a number, and lua_tolstring then converts it, so a returned 3
    // is read as the text "3".
    result->isText = lua_isstring(L, -1) != 0;
    if (result->isText) {
        size_t n = 0;
        const char* s = lua_tolstring(L, -1, &n);
        result->text.assign(s, n);
    }
}

// tableName[key][function](entry, args...).
int CallEntry(const char* tableName, TObject* key, const char* function,
              std::span<const TScriptArg> args, TScriptResult* result) {
    TLuaState* state = ScriptState();
    if (!state) return SCRIPT_MISSING;
    // A corrupt state counts as a failed call, not a missing script.
    if (state->corrupt) return SCRIPT_FAILED;
    lua_State* L = state->L;
    // Most models have no script: give them no handle only to find nothing.
    if (!HasLuaObject(L, key)) return SCRIPT_MISSING;
    const int top = state->StackSize();
    lua_pushcfunction(L, LuaGuarded<FindEntryFunction>);
    lua_pushstring(L, tableName);
    PushLuaObject(L, key);
    lua_pushstring(L, function);
    int r = SCRIPT_MISSING;
    // The lookup leaves two results, the function below its entry. If the lookup raises an error
    // or finds no function, the result stays SCRIPT_MISSING.
    if (lua_pcall(L, 3, 2, 0) == 0 && lua_isfunction(L, -2)) {
        for (const TScriptArg& a : args)
            PushArg(L, a);
        // The 1 counts the entry left by the lookup, which is passed first; two extra arguments
        // make Invoke(3, 1).
        r = state->Invoke(1 + static_cast<int>(args.size()), 1) ? SCRIPT_CALLED : SCRIPT_FAILED;
        // Only a successful call leaves a result to read, and its one requested value sits on top.
        if (r == SCRIPT_CALLED) ReadResult(L, result);
    }
    // Drops the lookup results, any error value and the call's result.
    state->SetStackSize(top);
    return r;
}

int RunClassScript(TObject* reference, const std::string& file, const std::string& createClass) {
    TLuaState* state = ScriptState();
    if (!state || state->corrupt) return 0;
    const int top = state->StackSize();
    // Clearing the global first means a file that does not define createClass leaves it nil, so an
    // earlier script's function of that name is not called for this reference.
    lua_pushnil(state->L);
    lua_setglobal(state->L, createClass.c_str());
    const int ran = state->DoFile(file, 0);
    // DoFile keeps the chunk's results on the stack; they are dropped before SetFunction pushes
    // the create function.
    state->SetStackSize(top);
    if (ran && state->SetFunction(createClass)) {
        state->PushObject(reference);
        // A failing create function does not change the value returned, which reports only whether
        // the file ran.
        state->Invoke(1, 0);
    }
    state->SetStackSize(top);
    return ran;
}

int CallClass(TObject* reference, const char* function, std::span<const TScriptArg> args) {
    // Class calls read no result, so null is passed for it.
    return CallEntry("classtable", reference, function, args, nullptr);
}

int CallObject(TEntity* model, const char* function, std::span<const TScriptArg> args,
               TScriptResult* result) {
    return CallEntry("objecttable", model, function, args, result);
}

// Every state starts with the two tables class scripts fill.
void CreateModelTables(lua_State* L) {
    for (const char* name : {"classtable", "objecttable"}) {
        lua_newtable(L);
        lua_setglobal(L, name);
    }
}

} // namespace

void RegisterModelScriptHooks() {
    AddLuaRegistration(CreateModelTables);
    TModelScriptHooks& hooks = ModelScriptHooks();
    hooks.runClassScript = RunClassScript;
    hooks.callClass = CallClass;
    hooks.callObject = CallObject;
}

} // namespace vantor
