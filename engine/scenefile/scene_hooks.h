#pragma once
// What scene loading needs from the script host, which sits above it. The
// host fills this at start-up; while it is empty, no "Load" hook runs.

#include <string>

namespace vantor {

class TEntity;

struct TSceneScriptHooks {
    // objecttable[model].Load(object, stream) with a stream that reads the
    // user data from its first byte, when the script object has such a
    // function.
    void (*callLoad)(TEntity* model, const std::string& userdata) = nullptr;
};

TSceneScriptHooks& SceneScriptHooks();

} // namespace vantor
