/*
 * Converts pixels between the byte layouts of TPixmapFormat by passing each pixel through an RGBA
 * quadruple. ReadPixel widens a source pixel to RGBA, and WritePixel narrows it to the target
 * layout. Convert walks both images row by row, using each format's BytesPerPixel as the stride.
 */
#include "assets/pixmap.h"

#include <array>

namespace vantor {

namespace {

using TRGBA = std::array<uint8_t, 4>;

TRGBA ReadPixel(const uint8_t* p, int format) {
    switch (format) {
    case PF_I8:
        return {p[0], p[0], p[0], 255};
    case PF_A8:
        return {255, 255, 255, p[0]};
    case PF_BGR888:
        return {p[2], p[1], p[0], 255};
    case PF_RGB888:
        return {p[0], p[1], p[2], 255};
    case PF_BGRA8888:
        return {p[2], p[1], p[0], p[3]};
    default:
        // Any other format is read as four bytes in RGBA order, which covers PF_RGBA8888.
        return {p[0], p[1], p[2], p[3]};
    }
}

void WritePixel(uint8_t* p, int format, const TRGBA& c) {
    switch (format) {
    case PF_I8:
        p[0] = c[0];
        break;
    case PF_A8:
        p[0] = c[3];
        break;
    case PF_BGR888:
        // BGR layouts store red last: RGBA {10, 20, 30, 255} is written as bytes 30, 20, 10.
        p[0] = c[2], p[1] = c[1], p[2] = c[0];
        break;
    case PF_RGB888:
        p[0] = c[0], p[1] = c[1], p[2] = c[2];
        break;
    case PF_BGRA8888:
        p[0] = c[2], p[1] = c[1], p[2] = c[0], p[3] = c[3];
        break;
    default:
        p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = c[3];
        break;
    }
}

} // namespace

int BytesPerPixel(int format) {
    switch (format) {
    case PF_I8:
    case PF_A8:
        return 1;
    case PF_BGR888:
    case PF_RGB888:
        return 3;
    case PF_BGRA8888:
    case PF_RGBA8888:
        return 4;
    default:
        // An unknown format gives 0 bytes, so a pixmap of that format gets pitch 0 and no pixel
        // storage.
        return 0;
    }
}

TPixmap::TPixmap(int w, int h, int f)
    : width(w), height(h), format(f), pitch(w * BytesPerPixel(f)),
      pixels(static_cast<size_t>(pitch) * h) {}

bool TPixmap::HasAlpha() const {
    return format == PF_A8 || format == PF_BGRA8888 || format == PF_RGBA8888;
}

Ref<TPixmap> TPixmap::Convert(int newformat) const {
    auto out = MakeRef<TPixmap>(width, height, newformat);
    const int from = BytesPerPixel(format), to = BytesPerPixel(newformat);
    for (int y = 0; y < height; ++y) {
        const uint8_t* src = Row(y);
        uint8_t* dst = out->Row(y);
        for (int x = 0; x < width; ++x)
            WritePixel(dst + x * to, newformat, ReadPixel(src + x * from, format));
    }
    return out;
}

} // namespace vantor
