/*
 * Decodes a PNG height map with libpng's simplified API. The header is read first, so the side
 * limits are checked before any pixel is decoded. Then libpng converts the image to 8-bit grey
 * into a new pixmap.
 */
#include "terrain/heightmap_image.h"

#include "platform/stream.h"

#include <png.h>

#include <cstring>

namespace vantor {

namespace {

// Files of more bytes than the largest image could need are refused unread.
constexpr std::int64_t kMaxImageFile = std::int64_t(1) << 28;

} // namespace

Ref<TPixmap> DecodeHeightImage(const void* bytes, size_t size) {
    png_image image;
    // The simplified API needs a zeroed png_image with its version set.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, size)) return nullptr;
    if (image.width < 1 || image.height < 1 || image.width > kMaxHeightImageSide ||
        image.height > kMaxHeightImageSide) {
        // png_image_free releases what begin_read allocated.
        png_image_free(&image);
        return nullptr;
    }
    // Asking for PNG_FORMAT_GRAY makes libpng turn colour or 16-bit images into one 8-bit grey
    // channel.
    image.format = PNG_FORMAT_GRAY;
    auto pixmap = MakeRef<TPixmap>(int(image.width), int(image.height), PF_I8);
    // The pixmap's pitch is passed as the row stride, so padded rows are filled correctly.
    if (!png_image_finish_read(&image, nullptr, pixmap->pixels.data(), pixmap->pitch, nullptr)) {
        png_image_free(&image);
        return nullptr;
    }
    return pixmap;
}

Ref<TPixmap> ReadHeightImage(const std::string& path) {
    Ref<TStream> stream = ReadStream(path);
    if (!stream) return nullptr;
    std::string bytes;
    // kMaxImageFile bounds how much is read before decoding starts.
    if (!stream->ReadRest(&bytes, kMaxImageFile)) return nullptr;
    return DecodeHeightImage(bytes.data(), bytes.size());
}

} // namespace vantor
