/*
 * Builds tileable value noise and writes a procedural image out as DDS files. Lattice hashes an
 * integer grid point, wrapped to the period, into 0..1. TileNoise blends the four surrounding
 * corners with smoothstep weights, and TileFbm sums octaves of it. Save writes the colour map
 * directly and derives each texel's normal from wrapped height differences, with specular stored
 * in the normal map's alpha.
 */
#include "procedural_texture.h"

#include "assets/dds_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace datagen {

using vantor::TVec3;

namespace {

float Lattice(int x, int y, int period, unsigned seed) {
    // The double modulo also wraps negative coordinates: with period 4, x = -1 gives ((-1 % 4) +
    // 4) % 4 = 3, so the noise repeats seamlessly.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    std::uint32_t h =
        std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Only the low 24 bits are kept, which a float holds exactly, so the result spans 0..1
    // inclusive.
    return float(h & 0xffffff) / float(0xffffff);
}

std::uint8_t Byte(float v) {
    return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

} // namespace

float SmoothStep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

float TileNoise(float x, float y, int period, unsigned seed) {
    period = std::max(period, 1);
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    const float fx = x - float(ix), fy = y - float(iy);
    // Smoothstep weights make the blend's slope zero at each lattice point, which hides the grid.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = Lattice(ix, iy, period, seed), b = Lattice(ix + 1, iy, period, seed);
    const float c = Lattice(ix, iy + 1, period, seed), d = Lattice(ix + 1, iy + 1, period, seed);
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

float TileFbm(float x, float y, int period, int octaves, unsigned seed) {
    float sum = 0, amplitude = 0.5f, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * TileNoise(x, y, period, seed + unsigned(o) * 17u);
        total += amplitude;
        // The period doubles along with the coordinates, so every octave still tiles over the same
        // area.
        x *= 2, y *= 2, period *= 2, amplitude *= 0.5f;
    }
    // Dividing by the summed amplitudes keeps the result in the noise's 0..1 range. With no
    // octaves the result is 0.
    return total > 0 ? sum / total : 0;
}

TProceduralImage::TProceduralImage(int w, int h)
    : width(std::max(w, 1)), height(std::max(h, 1)), texels(size_t(width) * height) {}

bool TProceduralImage::Save(const std::string& colorPath, const std::string& normalPath,
                            float strength) const {
    vantor::TPixmap color(width, height, vantor::PF_RGB888);
    vantor::TPixmap normal(width, height, vantor::PF_RGBA8888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const TTexel& t = At(x, y);
            std::uint8_t* c = color.Row(y) + x * 3;
            c[0] = Byte(t.color.x), c[1] = Byte(t.color.y), c[2] = Byte(t.color.z);
            // Central differences with wrap-around; +x follows u, +y follows v.
            const float dx = At((x + 1) % width, y).height - At((x + width - 1) % width, y).height;
            const float dy =
                At(x, (y + 1) % height).height - At(x, (y + height - 1) % height).height;
            // Negated slopes tilt the normal away from rising height. A flat texel gives (0, 0,
            // 1), which is stored as 128, 128, 255.
            const TVec3 n = TVec3{-dx * strength, -dy * strength, 1}.Normalize();
            std::uint8_t* p = normal.Row(y) + x * 4;
            p[0] = Byte(n.x * 0.5f + 0.5f), p[1] = Byte(n.y * 0.5f + 0.5f);
            p[2] = Byte(n.z * 0.5f + 0.5f), p[3] = Byte(t.specular);
        }
    using namespace vantor;
    if (SaveDDS(color, colorPath, DDS_DXT1, DDS_MIPMAPS) != 1) return false;
    // The colour map is written first. If that fails, the normal map is not attempted.
    return normalPath.empty() || SaveDDS(normal, normalPath, DDS_DXT5, DDS_MIPMAPS) == 1;
}

} // namespace datagen
