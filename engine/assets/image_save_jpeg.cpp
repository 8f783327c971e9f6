#include "assets/image_save.h"

#include <cstdio>
#include <cstdlib>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include <csetjmp>

namespace vantor {

namespace {

struct TJpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// libjpeg's own handler ends the process; leave the encoder instead.
void LeaveOnError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<TJpegError*>(info->err)->jump, 1);
}

// Kept free of C++ objects with destructors: errors leave by longjmp.
bool EncodeJPEG(const TPixmap& image, int quality, unsigned char** data, unsigned long* size) {
    jpeg_compress_struct info;
    TJpegError error;
    info.err = jpeg_std_error(&error.mgr);
    error.mgr.error_exit = LeaveOnError;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, data, size);
    info.image_width = image.width;
    info.image_height = image.height;
    const bool grey = BytesPerPixel(image.format) == 1;
    info.input_components = grey ? 1 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.Row(info.next_scanline));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

int SavePixmapJPEG(const TPixmap& pixmap, const std::string& path, int quality) {
    // One-channel pictures (alpha maps too) are saved grey.
    const bool grey = BytesPerPixel(pixmap.format) == 1;
    Ref<TPixmap> image = pixmap.Convert(grey ? pixmap.format : PF_RGB888);
    unsigned char* data = nullptr;
    unsigned long size = 0;
    const bool ok = EncodeJPEG(*image, quality, &data, &size);
    int result = 0;
    if (ok) result = WriteBytes(path, std::string(reinterpret_cast<char*>(data), size));
    std::free(data);
    return result;
}

} // namespace vantor
