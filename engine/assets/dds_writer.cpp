/*
 * Builds a DDS file in memory and writes it with one call. SaveDDS fills the header and converts
 * the pixmap to RGBA8888. For each mip level it halves the previous picture, optionally fades it,
 * and emits it as DXT blocks or as BGR(A) pixels. Level sizes come from the padded dimensions
 * while the pictures come from the real ones, so Texel fills the gap with zeros.
 */
#include "assets/dds_writer.h"

#include "assets/dds_header.h"
#include "assets/dds_layout.h"
#include "assets/dxt_encoder.h"
#include "assets/image_save.h"

#include <algorithm>
#include <array>

namespace vantor {

namespace {

// Half the size (never below 1), each pixel the mean of the ones it covers.
Ref<TPixmap> Halve(const TPixmap& src) {
    auto dst =
        MakeRef<TPixmap>(std::max(1, src.width / 2), std::max(1, src.height / 2), PF_RGBA8888);
    const int sx = src.width > 1 ? 2 : 1, sy = src.height > 1 ? 2 : 1;
    for (int y = 0; y < dst->height; ++y)
        for (int x = 0; x < dst->width; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int j = 0; j < sy; ++j)
                    for (int i = 0; i < sx; ++i)
                        sum += src.Row(y * sy + j)[(x * sx + i) * 4 + c];
                const int n = sx * sy;
                // Adding n / 2 rounds to the nearest value: 2x2 values 1, 2, 2, 2 give (7 + 2) / 4
                // = 2.
                dst->Row(y)[x * 4 + c] = static_cast<uint8_t>((sum + n / 2) / n);
            }
    return dst;
}

// Takes the mean of each RGBA channel, using byte i % 4 of the interleaved pixels. The max keeps
// the divisor at least 1 for a picture with no pixels.
std::array<int, 4> Average(const TPixmap& image) {
    std::array<uint64_t, 4> sum{};
    for (size_t i = 0; i < image.pixels.size(); ++i)
        sum[i % 4] += image.pixels[i];
    const uint64_t n = std::max<uint64_t>(1, uint64_t(image.width) * image.height);
    return {int(sum[0] / n), int(sum[1] / n), int(sum[2] / n), int(sum[3] / n)};
}

Ref<TPixmap> Fade(const TPixmap& image, const std::array<int, 4>& towards, int i, int n) {
    auto out = image.Convert(PF_RGBA8888);
    for (size_t k = 0; k < out->pixels.size(); ++k)
        out->pixels[k] = static_cast<uint8_t>((out->pixels[k] * (n - i) + towards[k % 4] * i) / n);
    return out;
}

// The texel of the level picture at (x, y); outside it every channel is 0.
void Texel(const TPixmap& image, int x, int y, uint8_t* out) {
    if (x < image.width && y < image.height)
        std::copy_n(image.Row(y) + x * 4, 4, out);
    else
        std::fill_n(out, 4, 0);
}

void WriteBlocks(const TPixmap& image, int gw, int gh, int format, std::string& out) {
    uint8_t texels[64], block[16];
    const int blockbytes = format == DDS_DXT1 ? 8 : 16;
    for (int by = 0; by < (gh + 3) / 4; ++by)
        for (int bx = 0; bx < (gw + 3) / 4; ++bx) {
            // Texels are gathered row by row as the encoder expects, with t % 4 running across and
            // t / 4 running down.
            for (int t = 0; t < 16; ++t)
                Texel(image, bx * 4 + t % 4, by * 4 + t / 4, texels + 4 * t);
            if (format == DDS_DXT1)
                EncodeDXT1Block(texels, block);
            else if (format <= DDS_DXT3)
                EncodeDXT3Block(texels, block);
            else
                EncodeDXT5Block(texels, block);
            out.append(reinterpret_cast<char*>(block), blockbytes);
        }
}

void WritePixels(const TPixmap& image, int gw, int gh, bool alpha, std::string& out) {
    uint8_t t[4];
    for (int y = 0; y < gh; ++y)
        for (int x = 0; x < gw; ++x) {
            Texel(image, x, y, t);
            // Swaps to B, G, R, A byte order to match the header's masks. Without alpha, only the
            // first three bytes are kept.
            const char bgra[4] = {char(t[2]), char(t[1]), char(t[0]), char(t[3])};
            out.append(bgra, alpha ? 4 : 3);
        }
}

size_t LevelBytes(int gw, int gh, int format, bool alpha) {
    const bool compressed = format != DDS_UNCOMPRESSED;
    const int unit = compressed ? (format == DDS_DXT1 ? 8 : 16) : (alpha ? 4 : 3);
    return DDSLevelBytes(compressed, unit, gw, gh);
}

} // namespace

int SaveDDS(const TPixmap& pixmap, const std::string& path, int format, int flags) {
    if (format < DDS_UNCOMPRESSED || format > DDS_DXT5 || pixmap.width < 1 || pixmap.height < 1)
        return 0;
    const bool compressed = format != DDS_UNCOMPRESSED, alpha = pixmap.HasAlpha();
    // Sides are padded up to a multiple of 4 so the top level is whole blocks: 5x3 becomes 8x4.
    const int pw = (pixmap.width + 3) & ~3, ph = (pixmap.height + 3) & ~3;
    // The whole chain of the padded size, down to 1x1.
    int levels = 1;
    // With mipmaps, an 8x4 file gets levels for the longer side 8, 4, 2 and 1, so 4 levels in all.
    if (flags & DDS_MIPMAPS)
        for (int side = std::max(pw, ph); side > 1; side >>= 1)
            ++levels;

    IDDSInfo h;
    h.dwSize = DDS_HEADER_SIZE;
    h.dwFlags = 0x1007 | (compressed ? 0x80000 : 0x8);
    h.dwHeight = ph;
    h.dwWidth = pw;
    h.lPitch = static_cast<uint32_t>(LevelBytes(pw, ph, format, alpha));
    h.dwMipMapCount = levels;
    h.ddpf_dwSize = 32;
    h.ddpf_dwFlags = compressed ? uint32_t(DDPF_FOURCC) : (alpha ? 65u : 64u);
    // format - 1 is added to the fourth character, so format 5 turns DXT1 into DXT5.
    h.ddpf_dwFourCC = compressed ? FourCC("DXT1") + (uint32_t(format - 1) << 24) : 0;
    h.ddpf_BitCount = compressed ? 0 : (alpha ? 32 : 24);
    h.ddpf_BitMask[0] = 0x00FF0000;
    h.ddpf_BitMask[1] = 0x0000FF00;
    h.ddpf_BitMask[2] = 0x000000FF;
    h.ddpf_BitMask[3] = 0xFF000000;
    h.ddsCaps[0] = 0x1000;

    std::string out = "DDS ";
    h.Write(out);
    Ref<TPixmap> image = pixmap.Convert(PF_RGBA8888);
    const std::array<int, 4> average = Average(*image);
    for (int i = 0; i < levels; ++i) {
        // Each level is halved from the previous unfaded picture, so fading never accumulates.
        if (i > 0) image = Halve(*image);
        Ref<TPixmap> level =
            (flags & DDS_FADEMIPMAPS) && i >= 3 ? Fade(*image, average, i, levels) : image;
        // Stored sizes follow the padded top level, not the picture, which may be smaller. A
        // 5-wide pixmap is 2 wide at level 1 but is written 4 wide.
        const int gw = std::max(1, pw >> i), gh = std::max(1, ph >> i);
        if (compressed)
            WriteBlocks(*level, gw, gh, format, out);
        else
            WritePixels(*level, gw, gh, alpha, out);
    }
    return WriteBytes(path, out);
}

} // namespace vantor
