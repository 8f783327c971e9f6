#pragma once
// Connects textures and materials (CPU data) to the renderer: GL texture
// objects, the material GL state and the shaders ".mat" files name. Run once
// at engine start-up, before any texture is made.

namespace vantor {

void InstallAssetHooks();

} // namespace vantor
