/*
 * Validates a DDS file held in memory and plans its GL upload. The header is parsed and checked
 * against the size, mip and cube rules, then mapped to a GL format by PickCompressed or
 * PickUncompressed. Every level of every face is then walked to check that it lies inside the
 * data. The quality value and the small-level rule decide which levels are recorded, while skipped
 * levels still advance the offset; out is written only when the whole file passes.
 */
#include "assets/dds_layout.h"

#include "assets/dds_header.h"

#include <GL/glew.h>

namespace vantor {

namespace {

// Only the DXT1, DXT3 and DXT5 FourCCs are accepted, and DXT1 takes its alpha variant when the
// alpha-pixels flag is set. blockbytes receives the bytes per 4x4 block.
bool PickCompressed(const IDDSInfo& h, TDDSLayout* out, int* blockbytes) {
    switch (h.ddpf_dwFourCC) {
    case FourCC("DXT1"):
        out->internal = (h.ddpf_dwFlags & DDPF_ALPHAPIXELS) ? GL_COMPRESSED_RGBA_S3TC_DXT1_EXT
                                                            : GL_COMPRESSED_RGB_S3TC_DXT1_EXT;
        *blockbytes = 8;
        return true;
    case FourCC("DXT3"):
        out->internal = GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
        *blockbytes = 16;
        return true;
    case FourCC("DXT5"):
        out->internal = GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
        *blockbytes = 16;
        return true;
    default:
        return false;
    }
}

// 24- or 32-bit pixels with red in the low or the third byte.
bool PickUncompressed(const IDDSInfo& h, TDDSLayout* out, int* pixelbytes) {
    const bool alpha = h.ddpf_dwFlags & DDPF_ALPHAPIXELS;
    switch (h.ddpf_BitCount) {
    case 24:
        *pixelbytes = 3;
        break;
    case 32:
        *pixelbytes = 4;
        break;
    case 0:
        *pixelbytes = alpha ? 4 : 3;
        break; // no count given: the alpha flag decides
    default:
        return false;
    }
    // A red mask of 0x000000FF means RGB order; a mask of 0x00FF0000 or 0 is taken as BGR order.
    const uint32_t red = h.ddpf_BitMask[0];
    if (red != 0 && red != 0x00FF0000 && red != 0x000000FF) return false;
    const bool rgb = red == 0x000000FF;
    if (*pixelbytes == 4)
        out->dataformat = rgb ? GL_RGBA : GL_BGRA;
    else
        out->dataformat = rgb ? GL_RGB : GL_BGR;
    out->internal = alpha ? GL_RGBA8 : GL_RGB8;
    return true;
}

} // namespace

size_t DDSLevelBytes(bool compressed, int unit, int w, int h) {
    if (!compressed) return size_t(w) * h * unit;
    // Compressed levels are counted in 4x4 blocks, rounded up: a 5x3 DXT1 level is 2x1 blocks of 8
    // bytes, so 16 bytes.
    const size_t bw = (w + 3) / 4, bh = (h + 3) / 4;
    return (bw ? bw : 1) * (bh ? bh : 1) * unit;
}

int DDSFullChain(int w, int h) {
    int levels = 1;
    // Each halving of the longer side adds a level: for 256x64 the side runs 256, 128, ..., 1,
    // giving 9 levels.
    for (int side = w > h ? w : h; side > 1; side >>= 1)
        ++levels;
    return levels;
}

TDDSCheck LayoutDDS(const uint8_t* file, size_t filesize, int quality, int maxsize, TDDSLayout* out,
                    std::string* overrun) {
    if (filesize < 4) return DDS_BAD;
    const uint32_t magic = file[0] | file[1] << 8 | file[2] << 16 | uint32_t(file[3]) << 24;
    if (magic != DDS_MAGIC || filesize < size_t(DDS_DATA_OFFSET)) return DDS_BAD;
    IDDSInfo h;
    h.Read(file + 4);

    TDDSLayout layout;
    layout.compressed = h.ddpf_dwFlags & DDPF_FOURCC;
    if (h.ddsCaps[1] & DDSCAPS2_VOLUME) return DDS_BAD;
    if (h.dwWidth == 0 || h.dwHeight == 0) return DDS_BAD;
    if (h.dwWidth > uint32_t(maxsize) || h.dwHeight > uint32_t(maxsize)) return DDS_BAD;
    const int width = int(h.dwWidth), height = int(h.dwHeight);
    // Levels past 1x1 do not exist; such a count is not a DDS file's.
    if (h.dwMipMapCount > uint32_t(DDSFullChain(width, height))) return DDS_BAD;
    layout.mipcount = h.dwMipMapCount < 1 ? 1 : int(h.dwMipMapCount);

    const bool cube = (h.ddsCaps[0] & DDSCAPS_COMPLEX) && (h.ddsCaps[1] & DDSCAPS2_CUBEMAP);
    layout.target = cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    if (!cube && height == 1) return DDS_BAD;
    int unit = 0;
    if (layout.compressed ? !PickCompressed(h, &layout, &unit)
                          : !PickUncompressed(h, &layout, &unit))
        return DDS_BAD;
    const int faces = cube ? 6 : 1;
    for (int face = 0; face < faces; ++face)
        if (cube && !(h.ddsCaps[1] & (DDSCAPS2_CUBEMAP_POSITIVEX << face))) return DDS_BAD;

    const size_t datasize = filesize - DDS_DATA_OFFSET;
    const bool whole = cube && layout.compressed;
    size_t offset = 0;
    for (int face = 0; face < faces; ++face) {
        int w = width, h2 = height, gllevel = 0;
        for (int k = 0; k < layout.mipcount; ++k) {
            const size_t size = DDSLevelBytes(layout.compressed, unit, w, h2);
            // The test never forms offset + size, which could wrap; the level must end within
            // datasize.
            if (size > datasize || offset > datasize - size) {
                // Only an uncompressed 2D file reports DDS_OVERRUN; any other short file is
                // rejected outright.
                if (cube || layout.compressed) return DDS_BAD;
                if (overrun)
                    *overrun = std::to_string(offset) + ", " + std::to_string(size) + ", " +
                               std::to_string(datasize);
                return DDS_OVERRUN;
            }
            // A level is uploaded when it belongs to a compressed cube, when k reaches quality -
            // 1, when it is the last level, or when either side is under 65. For example, quality
            // 2 on a 1024x1024 chain skips level 0 and uploads the 512x512 level as GL level 0.
            const bool keep =
                whole || k >= quality - 1 || k == layout.mipcount - 1 || w < 65 || h2 < 65;
            if (keep) {
                if (gllevel == 0 && face == 0) layout.width = w, layout.height = h2;
                layout.levels.push_back({face, gllevel++, w, h2, offset, size});
            }
            offset += size;
            w = w > 1 ? w / 2 : 1;
            h2 = h2 > 1 ? h2 / 2 : 1;
        }
        layout.uploaded = gllevel;
    }
    *out = std::move(layout);
    return DDS_OK;
}

} // namespace vantor
