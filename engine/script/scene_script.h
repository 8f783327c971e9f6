#pragma once
// The "Load" hook of models loaded from a scene file.

namespace vantor {

// Fills the scene files' script hooks (engine start-up).
void RegisterSceneScriptHooks();

} // namespace vantor
