#pragma once
// Alpha map files: the layer weights of a terrain as an R × R RGBA image
// (texel (x, y) in row y, column x; red, green, blue, alpha for layers 1 to
// 4), loaded with LoadTexture and saved by the image writers.

#include "assets/pixmap.h"
#include "assets/texture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vantor {

class TTerrain;

// Level 0 of a texture as RGBA: the pixels still waiting for the GPU, else
// read back from it. Null for a compressed level without a GPU, formats a
// pixmap cannot hold, or pixels that do not fill the level.
Ref<TPixmap> TextureRGBA(TTexture& texture);
// The RGBA bytes of the image at path when it is exactly R × R; empty for
// anything else (unreadable, damaged, other sizes).
std::vector<std::uint8_t> ReadAlphaMap(const std::string& path, int resolution);

// 1 when the file replaced the terrain's weights; 0 (weights unchanged)
// otherwise.
int LoadTerrainAlphaMap(TTerrain* terrain, const std::string& path);
// By extension: "png" (level 5), "jpg" (quality 75), "tga", "dds"
// (uncompressed, no mipmaps) or "bmp"; 0 for others or a failed write. The
// tga and bmp writers keep no alpha, so layer 4's weights are lost there.
int SaveTerrainAlphamap(TTerrain* terrain, const std::string& path);

} // namespace vantor
