// The loading screen: a deep blue backdrop with a soft glow and a ring
// emblem, at the demo's screen size.
#include "generators.h"

#include "vantor.h"

#include <algorithm>
#include <cmath>

namespace datagen {

namespace {

constexpr int kWidth = 1920, kHeight = 1200;

float Smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Colour of one pixel, components 0..1.
vantor::TVec3 Shade(float x, float y) {
    using vantor::TVec3;
    const float v = y / kHeight;
    TVec3 c = TVec3{0.02f, 0.03f, 0.07f}.Blend({0.05f, 0.13f, 0.20f}, 1 - v);
    // Glow and ring around the centre of the upper half.
    const float dx = x - kWidth * 0.5f, dy = y - kHeight * 0.45f;
    const float r = std::sqrt(dx * dx + dy * dy);
    c = c.Plus(TVec3{0.10f, 0.25f, 0.35f}.Scale(std::exp(-r * r / (2 * 260.0f * 260.0f))));
    const float ring = 1 - Smooth(0, 5, std::fabs(r - 150));
    const float inner = 1 - Smooth(0, 2.5f, std::fabs(r - 120));
    c = c.Plus(TVec3{0.55f, 0.85f, 1.0f}.Scale(0.8f * ring + 0.35f * inner));
    // A thin bar under the emblem, like a progress track.
    const float bar =
        (1 - Smooth(0, 2, std::fabs(y - kHeight * 0.72f))) * (1 - Smooth(300, 304, std::fabs(dx)));
    c = c.Plus(TVec3{0.25f, 0.45f, 0.55f}.Scale(bar));
    return c;
}

} // namespace

bool WriteLoadingImage(const std::filesystem::path& root) {
    vantor::TPixmap pixmap(kWidth, kHeight, vantor::PF_RGB888);
    for (int y = 0; y < kHeight; ++y) {
        uint8_t* row = pixmap.Row(y);
        for (int x = 0; x < kWidth; ++x) {
            const vantor::TVec3 c = Shade(float(x), float(y));
            // A little ordered noise hides the gradient's banding.
            const float dither = (((x * 7 + y * 13) & 7) - 3.5f) / (8 * 255.0f);
            row[x * 3 + 0] = uint8_t(std::clamp(c.x + dither, 0.0f, 1.0f) * 255 + 0.5f);
            row[x * 3 + 1] = uint8_t(std::clamp(c.y + dither, 0.0f, 1.0f) * 255 + 0.5f);
            row[x * 3 + 2] = uint8_t(std::clamp(c.z + dither, 0.0f, 1.0f) * 255 + 0.5f);
        }
    }
    const std::filesystem::path dir = root / "Images";
    std::filesystem::create_directories(dir);
    return vantor::SaveDDS(pixmap, (dir / "Loading01.dds").string(), vantor::DDS_UNCOMPRESSED, 0) ==
           1;
}

} // namespace datagen
