#pragma once
// One Lua 5.1 interpreter with the engine's ways of finding, running and
// calling scripts. Script errors are logged with "Lua error: " and the
// program goes on; an engine error raised inside a script ends it.

#include "core/object.h"

#include <map>
#include <string>

struct lua_State;

namespace vantor {

class TLuaState : public TObject {
  public:
    // A new interpreter with the standard libraries and every registration
    // added with AddLuaRegistration.
    TLuaState();
    ~TLuaState() override;

    // The wrapper of an interpreter made by a TLuaState, or null.
    static TLuaState* From(lua_State* L);

    // Runs the script once per resolved path; 1 when it ran now or before.
    int Require(const std::string& name);
    static std::string StripProtocol(const std::string& path);
    static std::string ExtractProtocol(const std::string& path);
    std::string DeterminePath(const std::string& name);
    void CollectGarbage();

    void Pop(int n);
    int StackSize();
    // Pops down to n values; never pushes.
    void SetStackSize(int n);
    void ClearStack();

    // Pushes the global function name and returns 1; otherwise leaves the
    // stack as it was and returns 0.
    int SetFunction(const std::string& name);
    void SetInt(const std::string& name, int value);
    void SetFloat(const std::string& name, float value);
    void SetString(const std::string& name, const std::string& value);
    void SetObject(const std::string& name, TObject* value);
    int GetInt(const std::string& name);
    float GetFloat(const std::string& name);
    std::string GetString(const std::string& name);
    TObject* GetObject(const std::string& name);
    void PushInt(int value);
    void PushFloat(double value);
    void PushString(const std::string& value);
    void PushObject(TObject* value);
    int PopInt();
    double PopFloat();
    std::string PopString();
    TObject* PopObject();

    // 1 on success, 0 on error.
    int DoString(const std::string& code);
    // Ends the process: an engine error escaped into a script.
    [[noreturn]] void HandleException(const std::string& what);
    // Runs a file of a plain path or of the engine's archives, keeping its
    // results on the stack; 1 on success, 0 on error.
    int DoFile(const std::string& path, int nargs = 0);
    // Compiles the file and leaves the chunk on the stack (flags unused).
    int LoadFile(const std::string& path, int flags = 0);
    // Calls the function below the nargs pushed arguments.
    int Invoke(int nargs, int nresults);
    // Logs the error value on top of the stack (which stays there) and makes
    // it the last script error.
    void HandleError();

    lua_State* L = nullptr;
    // While non-zero, engine code that would call into scripts skips the call.
    int corrupt = 0;
    // Named in errors whose message carries no file.
    std::string file;
    int lastcollectgarbagetime = 0;
    int autogc = 1;
    std::map<std::string, int> executedfiles;
    std::map<std::string, int> runscripts;

  private:
    // A protected call of the function below nargs arguments; engine errors
    // are handled inside the called functions.
    int Call(int nargs, int nresults);
    int Load(const std::string& bytes, const std::string& chunkname);
    // Reads and compiles a file; false (with the error recorded) if unreadable.
    int LoadScriptFile(const std::string& path);
};

// Adds a function run on every new interpreter (the script bindings).
void AddLuaRegistration(void (*registration)(lua_State* L));

} // namespace vantor
