#pragma once
// What models need from the script host, which sits above them: running a
// class script and calling the class's and the instances' script objects.
// The host fills these at start-up; while they are empty, models have no
// scripts.

#include "math/vec3.h"

#include <span>
#include <string>
#include <utility>

namespace vantor {

class TEntity;
class TObject;

// One argument of a script call after the object itself.
struct TScriptArg {
    enum Kind { OBJECT, TEXT, VECTOR, NUMBER } kind = NUMBER;
    TObject* object = nullptr;
    std::string text;
    TVec3 vector;
    double number = 0;

    static TScriptArg Object(TObject* o) { return {OBJECT, o, {}, {}, 0}; }
    static TScriptArg Text(std::string t) { return {TEXT, nullptr, std::move(t), {}, 0}; }
    static TScriptArg Vector(const TVec3& v) { return {VECTOR, nullptr, {}, v, 0}; }
    static TScriptArg Number(double n) { return {NUMBER, nullptr, {}, {}, n}; }
};

// What a script function returned first.
struct TScriptResult {
    bool returned = false; // a value came back
    bool truthy = false;   // neither nil nor false
    bool isText = false;   // a string (or a number Lua turns into one)
    std::string text;
};

enum TModelScriptCall { SCRIPT_CALLED = 1, SCRIPT_FAILED = 0, SCRIPT_MISSING = -1 };

struct TModelScriptHooks {
    // Sets the global createClass to nil, runs file and, when it ran, calls
    // createClass(reference) if the script defined it. 0 when the file failed.
    int (*runClassScript)(TObject* reference, const std::string& file,
                          const std::string& createClass) = nullptr;
    // classtable[reference][function](class, args...); SCRIPT_MISSING when
    // there is no such entry or function.
    int (*callClass)(TObject* reference, const char* function,
                     std::span<const TScriptArg> args) = nullptr;
    // objecttable[model][function](object, args...).
    int (*callObject)(TEntity* model, const char* function, std::span<const TScriptArg> args,
                      TScriptResult* result) = nullptr;
};

TModelScriptHooks& ModelScriptHooks();

} // namespace vantor
