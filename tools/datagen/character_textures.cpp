/*
 * Paints three material textures, skin, suit fabric and trim, by setting each texel's colour,
 * height and specular. Each texture is then saved as a ".dds" file together with an "_n.dds" file,
 * using a strength that differs per material. For the skin, the top half of the texture is matched
 * to the head surface through HeadPoint(u, 2v), so face paint placed on 3D head points lines up
 * with the eyes set into the head. The suit is a twill weave with a stitched seam, and the trim
 * has moulded ribs. SkinTone is shared with the eyelid pictures.
 */
#include "character_textures.h"

#include "character_head.h"
#include "procedural_texture.h"

#include <algorithm>
#include <cmath>

namespace datagen {

using vantor::PointDistance;
using vantor::TVec2;
using vantor::TVec3;

namespace {

constexpr int kSize = 512;
constexpr float kPi = 3.14159265358979f;

// The result is 1 within 0.6 × halfWidth of the line and falls to 0 at halfWidth; with halfWidth
// 0.01, it is full up to 0.006 and zero beyond 0.01.
float Band(float distance, float halfWidth) {
    return 1 - SmoothStep(halfWidth * 0.6f, halfWidth, std::fabs(distance));
}

// Face paint at a point of the head: how much of each paint covers it.
struct TFacePaint {
    float blush = 0, line = 0, shade = 0;
};

TFacePaint FaceAt(const TVec3& p) {
    TFacePaint f;
    // The figure faces -Z, so points with z > 0 are on the back of the head and get no paint.
    if (p.z > 0) return f;
    const TVec3 eye = HeadPoint(kEyeU, kEyeV);
    // Folding x makes each feature appear on both sides of the face from one description.
    const float x = std::fabs(p.x);
    // Cheeks below and outside the eyes.
    const float cheek = PointDistance({x, p.y, p.z}, {eye.x + 0.02f, eye.y - 0.062f, p.z});
    f.blush = 0.55f * (1 - SmoothStep(0.008f, 0.03f, cheek));
    // A small smile under the eyes.
    if (x < 0.036f) f.line = std::max(f.line, Band(p.y - (eye.y - 0.088f + 5.5f * x * x), 0.0032f));
    // Brows: short arcs over the eyes, thickest in their middle.
    const float bx = x - eye.x;
    if (std::fabs(bx) < 0.026f) {
        const float arc = eye.y + 0.057f - 14 * bx * bx + 0.1f * bx;
        // The taper goes from 1 at the brow's middle to 0 at its ends. The clamp at 0.05 keeps a
        // thin line there instead of a zero width.
        const float taper = 1 - (bx / 0.026f) * (bx / 0.026f);
        f.line = std::max(f.line, Band(p.y - arc, 0.0075f * std::max(taper, 0.05f)));
    }
    // A soft shadow where the eye meets the head.
    const float socket = PointDistance({x, p.y, p.z}, eye);
    // A ring 2 mm outside the eye's radius, where the eyelid's rim meets the head.
    f.shade = 0.07f * Band(socket - kEyeRadius - 0.002f, 0.005f);
    return f;
}

void Skin(TProceduralImage& image) {
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const TVec2 uv = image.Uv(x, y);
            TTexel& t = image.At(x, y);
            const float tone = TileFbm(uv.x * 6, uv.y * 6, 6, 4, 11) - 0.5f;
            TVec3 c = SkinTone().Scale(1 + 0.08f * tone);
            c = c.Blend({0.98f, 0.66f, 0.60f}, 0.15f * TileFbm(uv.x * 3, uv.y * 3, 3, 2, 5));
            t.height = 0.06f * TileNoise(uv.x * 96, uv.y * 96, 96, 3);
            t.specular = 0.55f;
            // HeadPoint takes v from 0 to 1 here, so the face is drawn only in rows with uv.y
            // below 0.5.
            if (uv.y < 0.5f) {
                const TFacePaint f = FaceAt(HeadPoint(uv.x, uv.y * 2));
                c = c.Blend({0.95f, 0.52f, 0.50f}, f.blush);
                c = c.Scale(1 - f.shade);
                c = c.Blend({0.30f, 0.14f, 0.12f}, f.line);
                // The painted lines are also pressed into the height, so the normal map shows them
                // as grooves.
                t.height -= 1.5f * f.line;
            }
            t.color = c;
        }
}

void Suit(TProceduralImage& image) {
    constexpr int thread = 8;
    const TVec3 base{0.16f, 0.34f, 0.60f};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // Threads are cells of 8 texels, where i and j count them; fx and fy run across a cell
            // at texel centres.
            const int i = x / thread, j = y / thread;
            const float fx = (x % thread + 0.5f) / thread, fy = (y % thread + 0.5f) / thread;
            // Twill: each warp thread rides over two weft threads, shifting
            // one step per row, which gives the diagonal rib.
            const bool warp = ((i - j) & 3) < 2;
            // (i - j) & 3 steps through 0 to 3 along each diagonal, and two of every four cells
            // are warp; for example, i - j = -1 gives 3, which is weft.
            const float across = warp ? fx : fy;
            const float profile = std::sin(kPi * across);
            const float fibre = TileNoise(warp ? x * 0.5f : x * 4.f, warp ? y * 4.f : y * 0.5f,
                                          warp ? kSize / 2 : kSize * 4, 7);
            TTexel& t = image.At(x, y);
            // The sine profile makes each thread highest at its middle and lowest at the cell's
            // edges, and warp sits above weft.
            t.height = (warp ? 0.55f : 0.45f) * profile + 0.1f * fibre;
            // The noise depends only on the thread's index, so a whole yarn keeps one shade along
            // its length.
            const float yarn = TileNoise(float(warp ? i : j), 0.5f, kSize / thread, warp ? 21 : 22);
            const TVec2 uv = image.Uv(x, y);
            const float dye = TileFbm(uv.x * 4, uv.y * 4, 4, 3, 9) - 0.5f;
            TVec3 c = base.Scale((warp ? 1.08f : 0.9f) * (0.72f + 0.28f * profile) *
                                 (0.95f + 0.1f * yarn) * (1 + 0.12f * dye));
            // A stitched panel seam down the tile's edge.
            const float seam = Band(uv.x - 0.5f, 5.0f / kSize);
            // Stitches lie 2 to 4 texels off the seam's centre, in alternating runs of 6 rows:
            // rows 0 to 5 are stitched and rows 6 to 11 are not.
            const bool stitch = seam > 0 && (y / 6) % 2 == 0 &&
                                std::fabs(uv.x - 0.5f) > 2.0f / kSize &&
                                std::fabs(uv.x - 0.5f) < 4.0f / kSize;
            t.height -= 0.8f * seam;
            c = c.Scale(1 - 0.35f * seam);
            // The stitch replaces the colour and raises the texel above the groove the seam cut.
            if (stitch) c = {0.55f, 0.70f, 0.85f}, t.height += 0.5f;
            t.color = c;
            t.specular = 0.2f;
        }
}

void Trim(TProceduralImage& image) {
    const TVec3 base{0.98f, 0.60f, 0.14f};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const TVec2 uv = image.Uv(x, y);
            TTexel& t = image.At(x, y);
            // Moulded ribs across the path, with a fine grain over them.
            const float rib = 0.5f + 0.5f * std::sin(kPi * 2 * 8 * uv.y);
            const float grain = TileNoise(uv.x * 128, uv.y * 128, 128, 31);
            t.height = 0.6f * SmoothStep(0.3f, 0.7f, rib) + 0.08f * grain;
            const float tint = TileFbm(uv.x * 4, uv.y * 4, 4, 3, 33) - 0.5f;
            t.color = base.Scale((0.88f + 0.12f * rib) * (1 + 0.1f * tint));
            // Grainier spots shine less, from 0.85 down to about 0.55 at full grain.
            t.specular = 0.85f - 0.3f * grain;
        }
}

} // namespace

TVec3 SkinTone() {
    return {0.96f, 0.79f, 0.66f};
}

// The first failed save stops the loop and returns false.
bool WriteCharacterTextures(const std::filesystem::path& dir) {
    struct TPaint {
        const char* name;
        void (*paint)(TProceduralImage&);
        float strength;
    };
    const TPaint paints[] = {
        {"orbiton_skin", Skin, 2}, {"orbiton_suit", Suit, 3}, {"orbiton_trim", Trim, 2}};
    for (const TPaint& p : paints) {
        TProceduralImage image(kSize, kSize);
        p.paint(image);
        const std::string stem = (dir / p.name).string();
        if (!image.Save(stem + ".dds", stem + "_n.dds", p.strength)) return false;
    }
    return true;
}

} // namespace datagen
