/*
 * TLuaState owns one lua_State, which the constructor sets up with the standard libraries, a
 * registry pointer back to the TLuaState, object handles, host functions and every registered
 * hook, and which the destructor closes. Scripts are read through LoadScriptFile and run through
 * Call, which turns statuses Lua does not report into a run error. Failures go to HandleError,
 * which records the parsed error as the last script error and prints it. During DoFile, file names
 * the running script and is restored afterwards.
 */
#include "script/lua_state.h"

#include "platform/notify.h"
#include "platform/timers.h"
#include "runtime/log.h"
#include "script/lua_guard.h"
#include "script/lua_host_functions.h"
#include "script/lua_object.h"
#include "script/script_host.h"
#include "script/script_paths.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace vantor {

namespace {

constexpr const char* kStateKey = "vantor.state";

// Hooks added here run in each TLuaState constructed afterwards; states built earlier never see
// them.
std::vector<void (*)(lua_State*)>& Registrations() {
    static std::vector<void (*)(lua_State*)> registrations;
    return registrations;
}

// An error outside any protected call: nothing can go on.
int Panic(lua_State* L) {
    const char* message = lua_tostring(L, -1);
    // stdout is flushed first, so the panic text follows any output already buffered.
    std::fflush(stdout);
    std::fprintf(stderr, "Lua panic: %s\n", message ? message : "(no message)");
    std::exit(-1);
}

// lua_tostring gives null for anything but strings and numbers, so error({}) yields "(error object
// is a table value)".
std::string ErrorValueText(lua_State* L) {
    if (const char* text = lua_tostring(L, -1)) return text;
    return std::string("(error object is a ") + luaL_typename(L, -1) + " value)";
}

// Records "cannot open" unless an error is already waiting to be shown.
void CannotOpen(const std::string& name) {
    if (!LastScriptError()) SetLastScriptError(TLuaError::Create("cannot open " + name));
}

} // namespace

// The traceback is called with no arguments; if debug.traceback is missing, fails or returns a
// non-string, the default text is used.
[[noreturn]] void HandleLuaException(lua_State* L, const std::string& what) {
    std::string message = "No Lua debugger found.";
    lua_getglobal(L, "debug");
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "traceback");
        if (lua_isfunction(L, -1) && lua_pcall(L, 0, 1, 0) == 0 && lua_type(L, -1) == LUA_TSTRING)
            message = lua_tostring(L, -1);
    }
    Print(message);
    StandardOutput()->Flush();
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n%s\n", what.c_str(), message.c_str());
    std::fflush(stderr);
    std::exit(-1);
}

void AddLuaRegistration(void (*registration)(lua_State* L)) {
    if (registration) Registrations().push_back(registration);
}

TLuaState::TLuaState() {
    L = luaL_newstate();
    if (!L) {
        std::fprintf(stderr, "Lua: out of memory\n");
        std::exit(-1);
    }
    lua_atpanic(L, Panic);
    luaL_openlibs(L);
    // From reads this back; an interpreter not made by TLuaState gives null there, which the host
    // functions treat as failure.
    lua_pushlightuserdata(L, this);
    lua_setfield(L, LUA_REGISTRYINDEX, kStateKey);
    InstallObjectHandles(L);
    RegisterHostFunctions(L);
    for (auto registration : Registrations())
        registration(L);
    // Drops whatever the setup steps left on the stack.
    lua_settop(L, 0);
    lastcollectgarbagetime = Millisecs();
}

TLuaState::~TLuaState() {
    if (L) lua_close(L);
}

TLuaState* TLuaState::From(lua_State* L) {
    lua_getfield(L, LUA_REGISTRYINDEX, kStateKey);
    auto* state = static_cast<TLuaState*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return state;
}

int TLuaState::Require(const std::string& name) {
    const std::string path = DeterminePath(name);
    if (path.empty()) {
        if (!LastScriptError()) {
            CannotOpen(name);
            Notify("can't open " + name);
        }
        return 0;
    }
    // Recorded before running, so a script that requires itself stops here.
    if (!executedfiles.try_emplace(path, 1).second) return 1;
    // A path stays recorded even when it fails to run, so a later require returns 1 without trying
    // again.
    return DoFile(path, 0);
}

std::string TLuaState::StripProtocol(const std::string& path) {
    return StripScriptProtocol(path);
}

std::string TLuaState::ExtractProtocol(const std::string& path) {
    return ExtractScriptProtocol(path);
}

std::string TLuaState::DeterminePath(const std::string& name) {
    return DetermineScriptPath(name);
}

void TLuaState::CollectGarbage() {
    lua_gc(L, LUA_GCCOLLECT, 0);
}

// Asking for more than the stack holds gives a negative size, which SetStackSize ignores: with 2
// slots, Pop(3) pops nothing.
void TLuaState::Pop(int n) {
    if (n > 0) SetStackSize(StackSize() - n);
}

int TLuaState::StackSize() {
    return lua_gettop(L);
}

void TLuaState::SetStackSize(int n) {
    // Only shrinks; a size at or above the current one changes nothing.
    if (n >= 0 && n < StackSize()) lua_settop(L, n);
}

void TLuaState::ClearStack() {
    SetStackSize(0);
}

int TLuaState::SetFunction(const std::string& name) {
    lua_getglobal(L, name.c_str());
    // On success the function stays on top for a following call; otherwise the stack is as before.
    if (lua_isfunction(L, -1)) return 1;
    lua_pop(L, 1);
    return 0;
}

void TLuaState::SetInt(const std::string& name, int value) {
    PushInt(value);
    lua_setglobal(L, name.c_str());
}

void TLuaState::SetFloat(const std::string& name, float value) {
    PushFloat(value);
    lua_setglobal(L, name.c_str());
}

void TLuaState::SetString(const std::string& name, const std::string& value) {
    PushString(value);
    lua_setglobal(L, name.c_str());
}

void TLuaState::SetObject(const std::string& name, TObject* value) {
    PushObject(value);
    lua_setglobal(L, name.c_str());
}

int TLuaState::GetInt(const std::string& name) {
    lua_getglobal(L, name.c_str());
    return PopInt();
}

float TLuaState::GetFloat(const std::string& name) {
    lua_getglobal(L, name.c_str());
    return static_cast<float>(PopFloat());
}

std::string TLuaState::GetString(const std::string& name) {
    lua_getglobal(L, name.c_str());
    return PopString();
}

TObject* TLuaState::GetObject(const std::string& name) {
    lua_getglobal(L, name.c_str());
    return PopObject();
}

void TLuaState::PushInt(int value) {
    lua_pushinteger(L, value);
}

void TLuaState::PushFloat(double value) {
    lua_pushnumber(L, value);
}

void TLuaState::PushString(const std::string& value) {
    lua_pushlstring(L, value.data(), value.size());
}

void TLuaState::PushObject(TObject* value) {
    PushLuaObject(L, value);
}

int TLuaState::PopInt() {
    // Booleans read as 0 or 1, and non-numbers as 0.
    const int value =
        lua_isboolean(L, -1) ? lua_toboolean(L, -1) : static_cast<int>(lua_tointeger(L, -1));
    Pop(1);
    return value;
}

double TLuaState::PopFloat() {
    const double value = lua_tonumber(L, -1);
    Pop(1);
    return value;
}

std::string TLuaState::PopString() {
    size_t length = 0;
    // lua_isstring is also true for numbers, so 12 pops as "12"; anything else pops as "".
    const char* text = lua_isstring(L, -1) ? lua_tolstring(L, -1, &length) : nullptr;
    std::string value = text ? std::string(text, length) : "";
    Pop(1);
    return value;
}

TObject* TLuaState::PopObject() {
    // The handle may be the object's last holder: collection, not this pop,
    // decides when it goes.
    TObject* value = ToLuaObject(L, -1);
    Pop(1);
    return value;
}

int TLuaState::Call(int nargs, int nresults) {
    // base is the slot below the function: with 5 values, the last two being arguments, base is 2.
    const int base = StackSize() - nargs - 1;
    const int status = lua_pcall(L, nargs, nresults, 0);
    if (status == 0 || status == LUA_ERRRUN || status == LUA_ERRMEM || status == LUA_ERRERR)
        return status;
    // An exception Lua does not know left no error value: give it one.
    lua_settop(L, base);
    lua_pushliteral(L, "unexpected exception in a script call");
    return LUA_ERRRUN;
}

int TLuaState::Load(const std::string& bytes, const std::string& chunkname) {
    return luaL_loadbuffer(L, bytes.data(), bytes.size(), chunkname.c_str());
}

int TLuaState::LoadScriptFile(const std::string& path) {
    std::string bytes;
    if (!ReadScriptFile(path, &bytes)) {
        CannotOpen(path);
        Print("Lua error: cannot open " + path);
        // -1 rather than a Lua status tells callers the error is already recorded, so HandleError
        // must not run.
        return -1;
    }
    // "@" names a file, so messages read "path:line: words".
    return Load(bytes, "@" + path);
}

int TLuaState::DoString(const std::string& code) {
    // The code serves as its own chunk name, so its messages take the [string "..."] form that
    // TLuaError::Create parses.
    int status = Load(code, code);
    if (status == 0) status = Call(0, LUA_MULTRET);
    if (status == 0) return 1;
    HandleError();
    // Of these run methods, only DoString calls the hook after recording the error.
    if (TLuaErrorHook hook = LuaErrorHook()) hook(this);
    return 0;
}

void TLuaState::HandleException(const std::string& what) {
    HandleLuaException(L, what);
}

int TLuaState::DoFile(const std::string& path, int nargs) {
    int status = LoadScriptFile(path);
    if (status < 0) return 0;
    const std::string outer = file;
    file = path;
    if (status == 0) {
        // The chunk goes below the arguments the caller pushed.
        if (nargs > 0) lua_insert(L, -(nargs + 1));
        status = Call(nargs, LUA_MULTRET);
    }
    // file still names path here, so an error with no location is charged to this file; the outer
    // name comes back afterwards.
    if (status != 0) HandleError();
    file = outer;
    return status == 0 ? 1 : 0;
}

// The second argument is ignored; on success the loaded chunk is left on the stack for the caller.
int TLuaState::LoadFile(const std::string& path, int) {
    const int status = LoadScriptFile(path);
    if (status < 0) return 0;
    if (status == 0) return 1;
    HandleError();
    return 0;
}

int TLuaState::Invoke(int nargs, int nresults) {
    if (Call(nargs, nresults) != 0) {
        HandleError();
        return 0;
    }
    const int now = Millisecs();
    // Collection runs only after a successful call, with autogc 1 and a positive interval:
    // interval 1000, last 5000 and now 6200 collects and sets last to 6200.
    if (autogc == 1 && LuaCollectGarbageInterval > 0 &&
        now - lastcollectgarbagetime > LuaCollectGarbageInterval) {
        lastcollectgarbagetime = now;
        CollectGarbage();
    }
    return 1;
}

void TLuaState::HandleError() {
    TLuaError error = TLuaError::Create(ErrorValueText(L));
    if (error.file.empty()) error.file = file;
    SetLastScriptError(error);
    Print("Lua error: " + error.fulltext);
}

} // namespace vantor
