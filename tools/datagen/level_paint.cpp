#include "level_paint.h"

#include <algorithm>
#include <cmath>

namespace datagen {

namespace {

using vantor::TVec3;

// Distance in texels from (x, y) to the nearest edge of its cell, for cells
// of w x h texels whose rows are shifted by `shift` texels each.
struct TCell {
    int column, row;
    float edge;
};

TCell Cell(float x, float y, float w, float h, float shift) {
    const int row = int(std::floor(y / h));
    const float sx = x + shift * row;
    const int column = int(std::floor(sx / w));
    const float lx = sx - column * w, ly = y - row * h;
    return {column, row, std::min(std::min(lx, w - lx), std::min(ly, h - ly))};
}

// A repeatable value in [0, 1] for a lattice point (noise at a corner).
float Hash2(int x, int y, unsigned seed) {
    return TileNoise(float(x), float(y), 1 << 16, seed);
}

// Calls paint(x, y, u, v, texel) for every texel; u and v run 0..1.
template <class F> TProceduralImage Paint(int size, F paint) {
    TProceduralImage image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            paint(float(x), float(y), float(x) / size, float(y) / size, image.At(x, y));
    return image;
}

// The inlay's pieces: 0 pale ground, 1 dark ring and centre, 2 and 3 the
// two halves of each star point, 4 the thin band inside the ring.
int RosePiece(float x, float y) {
    const float r = std::sqrt(x * x + y * y), pi = 3.14159265f;
    if (r < 0.16f || r > 1.26f) return 1;
    if (r > 1.2f) return 4;
    const float a = std::atan2(y, x) + 2 * pi;
    // Point k lies along a multiple of 45 degrees; the main four reach further.
    const float step = pi / 4, k = std::round(a / step);
    const float off = a - k * step, reach = int(k) % 2 == 0 ? 1.12f : 0.78f;
    // Each point is a kite with straight edges: widest at `base`, closing to
    // its tip and to the centre.
    const float base = 0.3f, widest = base * std::tan(step / 2);
    const float width = r < base ? widest * r / base : widest * (reach - r) / (reach - base);
    if (r * std::fabs(std::sin(off)) < width) return off < 0 ? 2 : 3;
    return 0;
}

} // namespace

TProceduralImage PaintCompassRose(int size) {
    const TVec3 colors[5] = {{0.86f, 0.81f, 0.71f},
                             {0.16f, 0.30f, 0.25f},
                             {0.55f, 0.18f, 0.14f},
                             {0.90f, 0.74f, 0.52f},
                             {0.70f, 0.62f, 0.46f}};
    const float metres = kRoseMetres / size, joint = 2.0f;
    return Paint(size, [&](float x, float y, float u, float v, TTexel& texel) {
        auto at = [&](float px, float py) {
            return RosePiece((px - size * 0.5f) * metres, (py - size * 0.5f) * metres);
        };
        const int piece = at(x, y);
        // Joints where a neighbour a few texels away belongs to another piece.
        const bool seam = at(x + joint, y) != piece || at(x - joint, y) != piece ||
                          at(x, y + joint) != piece || at(x, y - joint) != piece;
        const float cloud = TileFbm(u * 6, v * 6, 6, 5, 61 + unsigned(piece));
        texel.color = colors[piece].Scale(0.85f + 0.3f * cloud);
        if (seam) texel.color = texel.color.Scale(0.55f);
        texel.height = (seam ? 0 : 3) + cloud * 1.2f;
        texel.specular = seam ? 0.1f : 0.7f;
    });
}

TProceduralImage PaintFloorTiles(int size) {
    const int tiles = int(kFloorMetres);
    const float tile = float(size) / tiles, grout = size / 340.0f, bevel = size / 170.0f;
    return Paint(size, [&](float x, float y, float u, float v, TTexel& texel) {
        const TCell c = Cell(x, y, tile, tile, 0);
        const int col = (c.column % tiles + tiles) % tiles, row = (c.row % tiles + tiles) % tiles;
        const float tint = Hash2(col, row, 11), warm = Hash2(col, row, 12);
        const float rim = SmoothStep(grout, grout + bevel, c.edge);
        const float mottle = TileFbm(u * 8 + tint * 3, v * 8, 8, 5, 21);
        const float grain = TileFbm(u * 64, v * 64, 64, 3, 22);
        // Worn slabs: a gentle dip towards the middle, chips near the rim.
        const float chip =
            SmoothStep(0.72f, 0.8f, TileFbm(u * 32, v * 32, 32, 3, 23)) * (1 - rim * 0.6f);
        texel.height = rim * (5 - chip * 3) + mottle * 2 + grain * 1.2f;
        TVec3 stone = TVec3{0.74f, 0.69f, 0.60f}.Blend({0.64f, 0.63f, 0.60f}, warm);
        stone = stone.Scale(0.88f + 0.2f * tint).Scale(0.8f + 0.35f * mottle + 0.1f * grain);
        if (Hash2(int(x), int(y), 24) > 0.994f) stone = stone.Scale(0.55f);
        const TVec3 joint = TVec3{0.30f, 0.28f, 0.25f}.Scale(0.8f + 0.4f * grain);
        // Dirt gathers along the joints.
        stone = stone.Scale(0.86f + 0.14f * SmoothStep(0, bevel * 3, c.edge));
        texel.color = joint.Blend(stone, rim);
        texel.specular = rim * (0.35f + 0.3f * mottle) * (1 - chip);
    });
}

TProceduralImage PaintAshlarWall(int size) {
    // An even number of courses, so that the bond alternates across the seam.
    const int courses = 6, blocks = 3;
    const float course = float(size) / courses, block = float(size) / blocks;
    const float mortar = size / 260.0f, bevel = size / 90.0f;
    return Paint(size, [&](float x, float y, float u, float v, TTexel& texel) {
        const TCell c = Cell(x, y, block, course, block * 0.5f);
        const int col = (c.column % blocks + blocks) % blocks;
        const int row = (c.row % courses + courses) % courses;
        const float tint = Hash2(col, row, 31);
        const float rim = SmoothStep(mortar, mortar + bevel, c.edge);
        const float rough = TileFbm(u * 16, v * 16, 16, 5, 32);
        // Rain streaks: noise stretched down the wall.
        const float streak = TileFbm(u * 24, v * 3, 24, 3, 33);
        texel.height = rim * (6 + rough * 5) + rough * 1.5f;
        TVec3 stone = TVec3{0.80f, 0.67f, 0.49f}.Blend({0.70f, 0.60f, 0.50f}, tint);
        stone = stone.Scale(0.8f + 0.3f * rough).Scale(0.85f + 0.25f * streak);
        const TVec3 joint = TVec3{0.52f, 0.48f, 0.42f}.Scale(0.85f + 0.3f * rough);
        texel.color = joint.Blend(stone, rim);
        texel.specular = 0.12f * rim + 0.05f;
    });
}

TProceduralImage PaintSmoothStone(int size) {
    return Paint(size, [&](float, float, float u, float v, TTexel& texel) {
        const float warp = TileFbm(u * 2, v * 2, 2, 5, 41);
        // Veins: thin dark lines where a warped diagonal wave crosses zero.
        const float wave = std::sin((u + v + warp * 1.2f) * 2 * 3.14159265f * 2);
        const float vein = 1 - SmoothStep(0.0f, 0.08f, std::fabs(wave));
        const float cloud = TileFbm(u * 8, v * 8, 8, 4, 42);
        texel.height = cloud * 1.5f - vein * 0.6f;
        TVec3 stone = TVec3{0.88f, 0.85f, 0.78f}.Scale(0.88f + 0.16f * cloud);
        texel.color = stone.Blend({0.55f, 0.54f, 0.52f}, vein * 0.6f);
        texel.specular = 0.55f + 0.2f * cloud;
    });
}

TProceduralImage PaintGrass(int size) {
    return Paint(size, [&](float x, float y, float u, float v, TTexel& texel) {
        const float patch = TileFbm(u * 4, v * 4, 4, 5, 51);
        const float blades = Hash2(int(x), int(y), 52);
        const float clump = TileFbm(u * 48, v * 48, 48, 3, 53);
        const float bare = SmoothStep(0.62f, 0.72f, patch);
        texel.height = (1 - bare) * (blades * 2.5f + clump * 3) + bare * clump * 1.5f;
        TVec3 grass = TVec3{0.20f, 0.36f, 0.10f}.Blend({0.36f, 0.45f, 0.16f}, clump);
        grass = grass.Scale(0.7f + 0.5f * blades);
        const TVec3 soil = TVec3{0.40f, 0.32f, 0.22f}.Scale(0.8f + 0.3f * clump);
        texel.color = grass.Blend(soil, bare);
        texel.specular = 0.04f;
    });
}

} // namespace datagen
