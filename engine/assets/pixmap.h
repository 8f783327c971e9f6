#pragma once
// A picture in memory: what textures are read back into and uploaded from,
// and what the image savers write.

#include "core/object.h"

#include <cstdint>
#include <vector>

namespace vantor {

enum TPixmapFormat {
    PF_I8 = 1, // greyscale
    PF_A8 = 2,
    PF_BGR888 = 3,
    PF_RGB888 = 4,
    PF_BGRA8888 = 5,
    PF_RGBA8888 = 6,
};

int BytesPerPixel(int format);

class TPixmap : public TObject {
  public:
    // Zero-filled; rows are tightly packed (pitch = width * bytes per pixel).
    TPixmap(int width, int height, int format);

    int width, height, format, pitch;
    std::vector<uint8_t> pixels;

    uint8_t* Row(int y) { return pixels.data() + static_cast<size_t>(y) * pitch; }
    const uint8_t* Row(int y) const { return pixels.data() + static_cast<size_t>(y) * pitch; }
    bool HasAlpha() const;
    // A copy in another format. Greyscale spreads to every colour channel;
    // a missing alpha becomes 255; going to greyscale keeps the first
    // colour channel; going to alpha keeps the alpha.
    Ref<TPixmap> Convert(int newformat) const;
};

} // namespace vantor
