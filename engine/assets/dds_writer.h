#pragma once
// Writes a pixmap as a DDS file, compressed with the engine's own DXT
// encoder or as plain 24/32-bit pixels.

#include "assets/pixmap.h"

#include <string>

namespace vantor {

enum TDDSWriteFormat {
    DDS_UNCOMPRESSED = 0,
    DDS_DXT1 = 1,
    DDS_DXT2 = 2,
    DDS_DXT3 = 3,
    DDS_DXT4 = 4,
    DDS_DXT5 = 5,
};

enum TDDSWriteFlags {
    DDS_MIPMAPS = 1,
    // Levels from the fourth on fade towards the picture's average colour.
    DDS_FADEMIPMAPS = 16,
};

// Returns 1 on success, 0 on failure.
int SaveDDS(const TPixmap& pixmap, const std::string& path, int format = DDS_DXT5,
            int flags = DDS_MIPMAPS);

} // namespace vantor
