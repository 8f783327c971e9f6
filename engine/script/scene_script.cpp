/*
 * Hands each model loaded from a scene file its saved user data. The bytes are put in a memory
 * stream, wrapped in a script stream and passed as the only argument to the model object's "Load"
 * function. Nothing is called while no object-call hook is set.
 */
#include "script/scene_script.h"

#include "assets/model_hooks.h"
#include "platform/memory_stream.h"
#include "scenefile/scene_hooks.h"
#include "script/lua_stream.h"

namespace vantor {

namespace {

void CallLoad(TEntity* model, const std::string& userdata) {
    auto callObject = ModelScriptHooks().callObject;
    if (!callObject) return;
    Ref<TLuaStream> stream = MakeRef<TLuaStream>(MakeRef<TMemoryStream>(userdata));
    const TScriptArg args[] = {TScriptArg::Object(stream.get())};
    callObject(model, "Load", std::span<const TScriptArg>(args), nullptr);
}

} // namespace

void RegisterSceneScriptHooks() {
    SceneScriptHooks().callLoad = CallLoad;
}

} // namespace vantor
