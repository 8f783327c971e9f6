#include "character_textures.h"

#include "procedural_texture.h"

#include <cmath>
#include <string>

namespace datagen {

using vantor::TVec3;

namespace {

constexpr int kSize = 256;

// Height of the upper lid's edge at the centre, in eye radii (1 = top of the
// eye, -1 = bottom), for the four pictures from open to closed; closed, it
// is where the lids meet.
constexpr float kLidHeight[4] = {0.78f, 0.12f, -0.42f, -0.62f};

// The painted eye at (x, y) in eye radii, y up.
TVec3 Eye(float x, float y) {
    const float r = std::sqrt(x * x + y * y);
    TVec3 c = TVec3{0.97f, 0.97f, 0.95f}.Scale(1 - 0.22f * std::pow(r, 4.0f));
    const float ix = x, iy = y + 0.04f, ir = std::sqrt(ix * ix + iy * iy);
    if (ir < 0.56f) {
        // Iris: dark rim, lighter towards the pupil, with fine radial streaks.
        const float streak = 0.5f + 0.5f * std::sin(std::atan2(iy, ix) * 23 + 3 * ir);
        c = TVec3{0.06f, 0.24f, 0.34f}.Blend({0.22f, 0.62f, 0.72f},
                                             SmoothStep(0.56f, 0.22f, ir) * (0.8f + 0.2f * streak));
        c = c.Scale(1 - 0.5f * SmoothStep(0.48f, 0.56f, ir));
        if (ir < 0.27f) c = c.Blend({0.02f, 0.03f, 0.04f}, SmoothStep(0.27f, 0.24f, ir));
    }
    const auto spot = [&](float sx, float sy, float radius) {
        const float d = std::sqrt((x - sx) * (x - sx) + (y - sy) * (y - sy));
        c = c.Blend({1, 1, 1}, SmoothStep(radius, radius * 0.7f, d));
    };
    spot(-0.22f, 0.22f, 0.13f);
    spot(0.18f, -0.24f, 0.055f);
    // A painted outline around the eye.
    return c.Blend({0.22f, 0.12f, 0.10f}, SmoothStep(0.9f, 0.96f, r));
}

// Skin of the lids, darker towards the lid's edge so the lid reads as round.
TVec3 Lid(float distanceFromEdge) {
    return SkinTone().Scale(0.9f + 0.1f * SmoothStep(0, 0.3f, distanceFromEdge));
}

TVec3 Texel(float x, float y, float lid, bool closed) {
    const float r = std::sqrt(x * x + y * y);
    const float edge = lid + 0.3f * (1 - x * x); // upper lid, arched
    const float lower = -0.93f + 0.25f * x * x;  // lower lid's sliver
    TVec3 c;
    if (r > 1)
        c = SkinTone().Scale(0.82f);
    else if (closed || y > edge)
        c = Lid(closed ? std::fabs(y - edge) : y - edge);
    else if (y < lower)
        c = Lid(lower - y);
    else
        c = Eye(x, y).Scale(0.75f + 0.25f * SmoothStep(0, 0.3f, edge - y)); // the lid's shadow
    // Lashes along the upper lid's edge; a crease above it while open.
    c = c.Blend({0.12f, 0.07f, 0.06f}, 1 - SmoothStep(0.035f, 0.075f, std::fabs(y - edge)));
    if (!closed && r < 1)
        c = c.Scale(1 - 0.25f * (1 - SmoothStep(0.02f, 0.05f, std::fabs(y - edge - 0.22f))));
    // The rim blends into the head's socket shadow.
    return c.Scale(1 - 0.08f * SmoothStep(0.95f, 1.05f, r));
}

} // namespace

bool WriteEyeLidTextures(const std::filesystem::path& dir) {
    for (int state = 0; state < 4; ++state) {
        TProceduralImage image(kSize, kSize);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const vantor::TVec2 uv = image.Uv(x, y);
                image.At(x, y).color =
                    Texel(uv.x * 2 - 1, 1 - uv.y * 2, kLidHeight[state], state == 3);
            }
        const std::string name = "EyeLid_" + std::to_string(state) + ".dds";
        if (!image.Save((dir / name).string(), "", 0)) return false;
    }
    return true;
}

} // namespace datagen
