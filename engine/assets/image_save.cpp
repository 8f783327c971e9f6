/*
 * Saves a pixmap in the format picked by its lower-cased extension. BMP and TGA files are
 * assembled byte by byte in memory with PutLE, then handed whole to WriteBytes. The other formats
 * go to their own encoders.
 */
#include "assets/image_save.h"

#include "assets/dds_writer.h"
#include "platform/filesystem.h"
#include "platform/stream.h"

namespace vantor {

namespace {

// Writes the lowest byte first: 0x1234 with 2 bytes gives 0x34, 0x12.
void PutLE(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

bool IsSavableImagePath(const std::string& path) {
    const std::string ext = LowerAscii(ExtractExt(path));
    return ext == "jpg" || ext == "bmp" || ext == "png" || ext == "tga" || ext == "dds";
}

int SavePixmap(const TPixmap& pixmap, const std::string& path) {
    const std::string ext = LowerAscii(ExtractExt(path));
    if (ext == "jpg") return SavePixmapJPEG(pixmap, path);
    if (ext == "bmp") return SavePixmapBMP(pixmap, path);
    if (ext == "png") return SavePixmapPNG(pixmap, path);
    if (ext == "tga") return SavePixmapTGA(pixmap, path);
    if (ext == "dds") return SaveDDS(pixmap, path, DDS_DXT5, DDS_MIPMAPS);
    return 0;
}

int WriteBytes(const std::string& path, const std::string& bytes) {
    Ref<TStream> stream = WriteStream(path);
    if (!stream) return 0;
    const int64_t written = stream->Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    stream->Close();
    return written == static_cast<int64_t>(bytes.size());
}

int SavePixmapBMP(const TPixmap& pixmap, const std::string& path) {
    Ref<TPixmap> bgr = pixmap.Convert(PF_BGR888);
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 gives 15 bytes of pixels, rounded
    // up to 16.
    const uint32_t rowbytes = (static_cast<uint32_t>(bgr->width) * 3 + 3) & ~3u;
    const uint32_t imagesize = rowbytes * bgr->height;
    std::string out;
    out.reserve(54 + imagesize);
    out += "BM";
    // 54 is the 14-byte file header plus the 40-byte info header.
    PutLE(out, imagesize + 54, 4);
    PutLE(out, 0, 4);
    PutLE(out, 54, 4);
    PutLE(out, 40, 4);
    PutLE(out, bgr->width, 4);
    PutLE(out, bgr->height, 4);
    PutLE(out, 1, 2);
    PutLE(out, 24, 2);
    PutLE(out, 0, 4);
    PutLE(out, imagesize, 4);
    PutLE(out, 2834, 4);
    PutLE(out, 2834, 4);
    PutLE(out, 0, 4);
    PutLE(out, 0, 4);
    for (int y = bgr->height - 1; y >= 0; --y) {
        out.append(reinterpret_cast<const char*>(bgr->Row(y)), bgr->width * 3);
        out.append(rowbytes - bgr->width * 3, '\0');
    }
    return WriteBytes(path, out);
}

int SavePixmapTGA(const TPixmap& pixmap, const std::string& path) {
    Ref<TPixmap> rgb = pixmap.Convert(PF_RGB888);
    std::string out;
    out.reserve(18 + rgb->pixels.size() / 3 * 4);
    PutLE(out, 0, 1);
    PutLE(out, 0, 1);
    // Image type 2 is uncompressed true colour; the later 32 and 8 give bits per pixel and alpha
    // bits, with the origin bits left clear, so rows go bottom-up.
    PutLE(out, 2, 1);
    PutLE(out, 0, 5); // colour map
    PutLE(out, 0, 2); // origin
    PutLE(out, 0, 2);
    PutLE(out, rgb->width, 2);
    PutLE(out, rgb->height, 2);
    PutLE(out, 32, 1);
    PutLE(out, 8, 1);
    for (int y = rgb->height - 1; y >= 0; --y) {
        const uint8_t* p = rgb->Row(y);
        for (int x = 0; x < rgb->width; ++x, p += 3) {
            // Written little-endian, this gives p[2], p[1], p[0], then 255: blue, green, red and
            // alpha, in the order TGA stores them.
            const uint32_t argb = 0xFF000000u | (p[0] << 16) | (p[1] << 8) | p[2];
            PutLE(out, argb, 4);
        }
    }
    return WriteBytes(path, out);
}

} // namespace vantor
