#include "sky_paint.h"

#include "procedural_texture.h"

#include <algorithm>
#include <cmath>

namespace datagen {

namespace {

using vantor::TVec3;

// Where the sunlight comes from: against the z axis of the demo's sun, which
// is turned to (45, 225, 45), so the glow agrees with the shadows.
TVec3 SunDirection() {
    static const TVec3 sun =
        vantor::TMat4::FromRotation(TVec3{45, 225, 45}.ToQuat()).K().Inverse().Normalize();
    return sun;
}

float CloudCover(float x, float z) {
    // Broad patches decide where clouds are; finer octaves give them edges.
    const float field = TileFbm(x * 0.35f, z * 0.35f, 4096, 3, 71);
    const float detail = TileFbm(x * 1.6f, z * 1.6f, 4096, 5, 72);
    return SmoothStep(0.42f, 0.7f, field * 0.55f + detail * 0.55f - 0.05f);
}

} // namespace

TVec3 SkyColor(const TVec3& d) {
    const float up = d.y;
    const TVec3 zenith{0.16f, 0.33f, 0.68f}, horizon{0.70f, 0.79f, 0.88f};
    const TVec3 below{0.46f, 0.50f, 0.50f};
    TVec3 c = horizon.Blend(zenith, std::pow(std::clamp(up, 0.0f, 1.0f), 0.45f));
    if (up < 0) c = horizon.Blend(below, SmoothStep(0.0f, 0.25f, -up));
    const float sun = std::max(0.0f, d.Dot(SunDirection()));
    c = c.Plus(
        TVec3{1.0f, 0.9f, 0.7f}.Scale(0.35f * std::pow(sun, 12.0f) + 0.8f * std::pow(sun, 600.0f)));
    if (up > 0.01f) {
        // Clouds on a flat layer overhead, thinning towards the horizon.
        const float k = 1 / (up + 0.08f);
        const float x = d.x * k, z = d.z * k;
        // The demo looks at the sky near the horizon: clouds reach down to it,
        // fading into the haze only in the last few degrees.
        const float cover = CloudCover(x, z) * SmoothStep(0.01f, 0.08f, up);
        // Their undersides darken where the cover is thick.
        const float thick = CloudCover(x + 0.15f, z + 0.15f);
        TVec3 cloud = TVec3{1.0f, 0.98f, 0.95f}.Blend({0.66f, 0.69f, 0.74f}, thick * 0.7f);
        cloud = cloud.Plus(TVec3{0.25f, 0.2f, 0.1f}.Scale(std::pow(sun, 8.0f) * (1 - thick)));
        c = c.Blend(cloud, cover * 0.92f);
    }
    return c;
}

TCubeFaces PaintSkyFaces(int size) {
    TCubeFaces faces;
    for (int f = 0; f < 6; ++f) {
        faces[f] = vantor::MakeRef<vantor::TPixmap>(size, size, vantor::PF_RGB888);
        for (int y = 0; y < size; ++y) {
            uint8_t* row = faces[f]->Row(y);
            for (int x = 0; x < size; ++x) {
                const TVec3 d = CubeDirection(f, (x + 0.5f) / size, (y + 0.5f) / size);
                const TVec3 c = SkyColor(d.Normalize());
                // A little ordered noise hides the gradient's banding.
                const float dither = (((x * 7 + y * 13) & 7) - 3.5f) / (8 * 255.0f);
                row[x * 3 + 0] = uint8_t(std::clamp(c.x + dither, 0.0f, 1.0f) * 255 + 0.5f);
                row[x * 3 + 1] = uint8_t(std::clamp(c.y + dither, 0.0f, 1.0f) * 255 + 0.5f);
                row[x * 3 + 2] = uint8_t(std::clamp(c.z + dither, 0.0f, 1.0f) * 255 + 0.5f);
            }
        }
    }
    return faces;
}

} // namespace datagen
