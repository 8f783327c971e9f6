#pragma once
// Orbiton's ".mat" files: skinned shaders, its textures and shading values.

#include <filesystem>

namespace datagen {

// "orbiton_skin.mat", "orbiton_suit.mat", "orbiton_trim.mat" and "EyeLid.mat".
bool WriteCharacterMaterials(const std::filesystem::path& dir);

} // namespace datagen
