#pragma once
// Orbiton's textures: skin (with the painted face), suit fabric, vinyl trim,
// each with a normal map, and the four eyelid pictures.

#include "math/math.h"

#include <filesystem>

namespace datagen {

// The skin's base colour, which the eyelids match.
vantor::TVec3 SkinTone();

// "orbiton_skin", "orbiton_suit", "orbiton_trim" (".dds" and "_n.dds").
bool WriteCharacterTextures(const std::filesystem::path& dir);
// "EyeLid_0.dds" (open) ... "EyeLid_3.dds" (closed).
bool WriteEyeLidTextures(const std::filesystem::path& dir);

} // namespace datagen
