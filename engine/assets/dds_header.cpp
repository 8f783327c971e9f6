/*
 * Reads and writes the 124-byte DDS header through one shared field list, so both directions use
 * the same order and sizes. Each field is taken or emitted low byte first.
 */
#include "assets/dds_header.h"

#include <type_traits>

namespace vantor {

namespace {

// Visits the fields in file order with their sizes, for reading and writing.
template <class THeader, class TVisit> void VisitFields(THeader& h, TVisit&& field) {
    // The sizes add up to DDS_HEADER_SIZE: ten 4-byte fields (40), four 8-byte colour keys (32),
    // four pixel-format words (16), four masks (16), four caps (16) and the stage (4) make 124.
    field(h.dwSize, 4), field(h.dwFlags, 4), field(h.dwHeight, 4), field(h.dwWidth, 4);
    field(h.lPitch, 4), field(h.dwDepth, 4), field(h.dwMipMapCount, 4);
    field(h.dwAlphaBitDepth, 4), field(h.dwReserved, 4), field(h.lpSurface, 4);
    field(h.dddckCKDestOverlay, 8), field(h.ddckCKDestBlt, 8);
    field(h.ddckCKSrcOverlay, 8), field(h.ddckCKSrcBlt, 8);
    field(h.ddpf_dwSize, 4), field(h.ddpf_dwFlags, 4), field(h.ddpf_dwFourCC, 4);
    field(h.ddpf_BitCount, 4);
    for (auto& mask : h.ddpf_BitMask)
        field(mask, 4);
    for (auto& caps : h.ddsCaps)
        field(caps, 4);
    field(h.dwTextureStage, 4);
}

} // namespace

// Precondition: bytes points at no fewer than DDS_HEADER_SIZE readable bytes, since the visit
// reads exactly that many.
void IDDSInfo::Read(const uint8_t* bytes) {
    int pos = 0;
    VisitFields(*this, [&](auto& value, int size) {
        uint64_t v = 0;
        for (int i = 0; i < size; ++i)
            v |= uint64_t(bytes[pos + i]) << (8 * i);
        value = static_cast<std::remove_reference_t<decltype(value)>>(v);
        pos += size;
    });
}

void IDDSInfo::Write(std::string& out) const {
    VisitFields(*this, [&](const auto& value, int size) {
        for (int i = 0; i < size; ++i)
            out.push_back(static_cast<char>((uint64_t(value) >> (8 * i)) & 0xFF));
    });
}

} // namespace vantor
