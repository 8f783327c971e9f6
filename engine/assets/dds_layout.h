#pragma once
// Where the levels of a DDS file lie and which of them are uploaded. Works
// on the bytes alone, so a file is fully checked before GL sees any of it.

#include <cstdint>
#include <string>
#include <vector>

namespace vantor {

struct TDDSLevel {
    int face;  // 0..5 for cube maps (+X, -X, +Y, -Y, +Z, -Z), else 0
    int level; // GL level: uploaded levels are numbered from 0
    int width, height;
    size_t offset; // from the start of the data after the header
    size_t size;
};

struct TDDSLayout {
    int target = 0; // GL_TEXTURE_2D or GL_TEXTURE_CUBE_MAP
    bool compressed = false;
    int internal = 0;              // GL internal format
    int dataformat = 0;            // GL data format of uncompressed files
    int mipcount = 1;              // levels per face in the file
    int width = 0, height = 0;     // of the first uploaded level
    int uploaded = 0;              // levels per face that go to GL
    std::vector<TDDSLevel> levels; // only the uploaded ones
};

enum TDDSCheck {
    DDS_OK,
    DDS_BAD,     // unreadable, unsupported or oversized
    DDS_OVERRUN, // an uncompressed 2D level ends past the data
};

// Bytes of one level: `unit` is the block size of compressed files, else the
// pixel size.
size_t DDSLevelBytes(bool compressed, int unit, int width, int height);
// Levels of a full chain down to 1x1.
int DDSFullChain(int width, int height);

// Checks a whole DDS file in memory and lays out its upload. quality as
// SetTextureQuality; maxsize the largest side GL takes. For DDS_OVERRUN,
// `overrun` is "<offset>, <size>, <data size>" of the offending level.
TDDSCheck LayoutDDS(const uint8_t* file, size_t filesize, int quality, int maxsize,
                    TDDSLayout* layout, std::string* overrun = nullptr);

} // namespace vantor
