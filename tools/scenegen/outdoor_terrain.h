#pragma once
// The outdoor scene's ground: a terrain of rolling hills around a flat
// clearing, made in the current world, with three painted layers, a few
// hidden tiles and trees scattered as vegetation; written out as the scene's
// companion files.

#include <filesystem>
#include <string>

namespace scenegen {

inline constexpr int kOutdoorResolution = 512;
inline constexpr float kOutdoorAltitude = 60;

// Writes base + "_height.raw", "_alpha.dds", ".vis", "_vegetation0.dat" and
// the layer textures beside them; the tree model must be in the folder.
// The number of trees, or -1 when a file cannot be written.
int WriteOutdoorTerrain(const std::filesystem::path& folder, const std::string& base);
// The ground's height in metres at a world point.
float OutdoorHeight(float x, float z);

} // namespace scenegen
