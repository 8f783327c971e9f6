#include "script/script_host.h"

#include "platform/filesystem.h"
#include "platform/notify.h"
#include "runtime/log.h"

#include <optional>

namespace vantor {

int LuaCollectGarbageInterval = 5000;

namespace {

struct THost {
    TLuaState* state = nullptr;
    std::optional<TLuaError> lasterror;
    TLuaErrorHook errorhook = nullptr;
};

THost& Host() {
    static THost host;
    return host;
}

} // namespace

TLuaState* ScriptState() {
    return Host().state;
}

TLuaState* CreateScriptState() {
    // Never freed: scripts may still run while the process exits.
    if (!Host().state) Host().state = new TLuaState();
    return Host().state;
}

TLuaError* LastScriptError() {
    auto& error = Host().lasterror;
    return error ? &*error : nullptr;
}

void SetLastScriptError(const TLuaError& error) {
    Host().lasterror = error;
}

void ClearLastScriptError() {
    Host().lasterror.reset();
}

void SetLuaErrorHook(TLuaErrorHook hook) {
    Host().errorhook = hook;
}

TLuaErrorHook LuaErrorHook() {
    return Host().errorhook;
}

int RunScript(const std::string& path, int once) {
    TLuaState* state = ScriptState();
    if (!state) return 0;
    return once ? state->Require(path) : state->DoFile(path, 0);
}

void RunStartScripts(const std::string& folder) {
    TLuaState* state = ScriptState();
    if (!state || FileType(folder) != FILETYPE_DIR) return;
    for (const std::string& name : ReadDir(folder)) {
        if (LowerAscii(ExtractExt(name)) != "lua") continue;
        const std::string path = folder + "/" + name;
        AppLog("Invoking script \"" + path + "\"...");
        const int top = state->StackSize();
        if (!state->DoFile(path, 0)) {
            if (const TLuaError* error = LastScriptError()) {
                Notify(error->text, 1);
                Print(error->fulltext);
                ClearLastScriptError();
            }
        }
        state->SetStackSize(top);
    }
}

} // namespace vantor
