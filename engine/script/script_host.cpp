/*
 * Holds the process's single script state, the pending script error and the error hook in one
 * static host, and runs start scripts. Start scripts are gathered into a map keyed by file name,
 * so they run in the map's sorted order. Each script runs on a stack restored afterwards. A
 * failing script has its recorded error notified, printed and cleared before the next one runs.
 */
#include "script/script_host.h"

#include "platform/embedded_files.h"
#include "platform/filesystem.h"
#include "platform/notify.h"
#include "runtime/log.h"

#include <cstring>
#include <map>
#include <optional>

namespace vantor {

// 5000 allows at most one automatic collection every five seconds.
int LuaCollectGarbageInterval = 5000;

namespace {

struct THost {
    TLuaState* state = nullptr;
    std::optional<TLuaError> lasterror;
    TLuaErrorHook errorhook = nullptr;
};

THost& Host() {
    // Built on first use, so the host exists whenever any caller first reaches it.
    static THost host;
    return host;
}

// Where the engine's own start scripts are embedded (see engine/embedded).
constexpr const char* kEmbeddedStartScripts = "scripts/start/";

// Start scripts by file name, run in that order.
using TScriptList = std::map<std::string, std::string>;

TScriptList FolderScripts(const std::string& folder) {
    TScriptList scripts;
    // A missing path or a plain file gives an empty list.
    if (FileType(folder) != FILETYPE_DIR) return scripts;
    for (const std::string& name : ReadDir(folder)) {
        // The extension test ignores case, so "Init.LUA" is taken. The key keeps the name's case,
        // and std::map orders by byte value, so "B.lua" runs before "a.lua".
        if (LowerAscii(ExtractExt(name)) == "lua") scripts[name] = folder + "/" + name;
    }
    return scripts;
}

void RunScriptList(const TScriptList& scripts) {
    TLuaState* state = ScriptState();
    if (!state) return;
    for (const auto& [name, path] : scripts) {
        AppLog("Invoking script \"" + path + "\"...");
        const int top = state->StackSize();
        if (!state->DoFile(path, 0)) {
            // Only a failure that recorded an error is reported. Clearing the error keeps a later
            // script that fails without recording one from showing this error again.
            if (const TLuaError* error = LastScriptError()) {
                Notify(error->text, 1);
                Print(error->fulltext);
                ClearLastScriptError();
            }
        }
        // DoFile leaves the script's results on the stack; dropping them starts each script at the
        // same height.
        state->SetStackSize(top);
    }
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
    RunScriptList(FolderScripts(folder));
}

void RunEngineStartScripts(const std::string& folder) {
    TScriptList scripts;
    for (const std::string& name : EmbeddedFileNames(kEmbeddedStartScripts)) {
        if (LowerAscii(ExtractExt(name)) == "lua")
            scripts[name.substr(std::strlen(kEmbeddedStartScripts))] = "incbin::" + name;
    }
    // Embedded names are lower case: a script of the folder replaces the
    // engine's one of the same name in any case.
    for (auto& [name, path] : FolderScripts(folder)) {
        // Erasing the lower-case name removes an engine script differing only in case, so folder
        // "UI.lua" replaces engine "ui.lua" and then sorts under its own case.
        scripts.erase(LowerAscii(name));
        scripts[name] = path;
    }
    RunScriptList(scripts);
}

} // namespace vantor
