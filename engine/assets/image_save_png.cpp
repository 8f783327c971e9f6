/*
 * Encodes a pixmap as an 8-bit PNG in memory with libpng, then writes the bytes to a file.
 * SavePixmapPNG picks the PNG colour type from the pixmap's format and converts it to match: grey
 * for one byte per pixel, RGBA when it has alpha, RGB otherwise. EncodePNG sends libpng's output
 * into a std::string through AppendToString. Any libpng error jumps back to its setjmp, which
 * frees the write structures and reports failure.
 */
#include "assets/image_save.h"

#include <png.h>

#include <csetjmp>
#include <vector>

namespace vantor {

namespace {

// libpng's write callback: the io pointer is the std::string given to png_set_write_fn, so every
// chunk libpng emits is appended to it in order.
void AppendToString(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

// The output is in memory, so a flush has nothing to do.
void NoFlush(png_structp) {}

// Kept free of C++ objects with destructors: libpng leaves by longjmp.
bool EncodePNG(const TPixmap& image, int colortype, int compression, std::string* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // The setjmp must come before any libpng call that can fail, because libpng errors longjmp
    // back here; on that path both structures are destroyed and the result is false.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, AppendToString, NoFlush);
    png_set_compression_level(png, compression);
    // Bit depth is always 8 and rows are not interlaced, so the rows written below must already be
    // in the matching 8-bit layout.
    png_set_IHDR(png, info, image.width, image.height, 8, colortype, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, image.Row(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

int SavePixmapPNG(const TPixmap& pixmap, const std::string& path, int compression) {
    Ref<TPixmap> image;
    int colortype;
    if (BytesPerPixel(pixmap.format) == 1) {
        // An alpha map is saved as the grey picture of its alpha.
        image = pixmap.Convert(pixmap.format);
        colortype = PNG_COLOR_TYPE_GRAY;
    } else if (pixmap.HasAlpha()) {
        image = pixmap.Convert(PF_RGBA8888);
        colortype = PNG_COLOR_TYPE_RGB_ALPHA;
    } else {
        image = pixmap.Convert(PF_RGB888);
        colortype = PNG_COLOR_TYPE_RGB;
    }
    std::string bytes;
    // Returns 0 when encoding fails and writes nothing; otherwise the result is WriteBytes's.
    if (!EncodePNG(*image, colortype, compression, &bytes)) return 0;
    return WriteBytes(path, bytes);
}

} // namespace vantor
