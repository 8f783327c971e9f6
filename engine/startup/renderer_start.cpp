/*
 * Creates the script state before the renderer is set up. The start scripts in the executable's
 * Scripts/start folder run only when SetUpRenderer reports a set-up.
 */
#include "platform/filesystem.h"
#include "render/renderer_startup.h"
#include "script/script_host.h"
#include "startup/engine_startup.h"

namespace vantor {

int InitializeRenderer() {
    CreateScriptState();
    if (SetUpRenderer()) RunStartScripts(StartScriptFolder());
    return 0;
}

std::string StartScriptFolder() {
    return ExecutableDir() + "/Scripts/start";
}

} // namespace vantor
