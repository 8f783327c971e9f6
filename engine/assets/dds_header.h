#pragma once
// The DDS file header: the 4-byte magic "DDS " and the 124-byte header
// that follows it, read and written field by field, little-endian.

#include <cstdint>
#include <string>

namespace vantor {

constexpr uint32_t DDS_MAGIC = 0x20534444; // "DDS "
constexpr int DDS_HEADER_SIZE = 124;
constexpr int DDS_DATA_OFFSET = 4 + DDS_HEADER_SIZE;

enum : uint32_t {
    DDPF_ALPHAPIXELS = 0x1,
    DDPF_FOURCC = 0x4,
    DDSCAPS_COMPLEX = 0x8,
    DDSCAPS2_CUBEMAP = 0x200,
    DDSCAPS2_CUBEMAP_POSITIVEX = 0x400,
    DDSCAPS2_VOLUME = 0x200000,
};

constexpr uint32_t FourCC(const char (&code)[5]) {
    return uint32_t(uint8_t(code[0])) | uint32_t(uint8_t(code[1])) << 8 |
           uint32_t(uint8_t(code[2])) << 16 | uint32_t(uint8_t(code[3])) << 24;
}

struct IDDSInfo {
    uint32_t dwSize = 0, dwFlags = 0, dwHeight = 0, dwWidth = 0, lPitch = 0, dwDepth = 0,
             dwMipMapCount = 0, dwAlphaBitDepth = 0, dwReserved = 0, lpSurface = 0;
    uint64_t dddckCKDestOverlay = 0, ddckCKDestBlt = 0, ddckCKSrcOverlay = 0, ddckCKSrcBlt = 0;
    uint32_t ddpf_dwSize = 0, ddpf_dwFlags = 0, ddpf_dwFourCC = 0, ddpf_BitCount = 0;
    uint32_t ddpf_BitMask[4] = {};
    uint32_t ddsCaps[4] = {};
    uint32_t dwTextureStage = 0;

    // Reads the header from the DDS_HEADER_SIZE bytes after the magic.
    void Read(const uint8_t* bytes);
    // Appends the header's DDS_HEADER_SIZE bytes.
    void Write(std::string& out) const;
};

} // namespace vantor
