#pragma once
// The models the outdoor scene places: a crate, a rock, a lamp post and a
// tree (also the terrain's vegetation), each a GMF file with its material
// and texture in the folder.

#include <filesystem>

namespace scenegen {

bool WriteOutdoorModels(const std::filesystem::path& folder);

} // namespace scenegen
