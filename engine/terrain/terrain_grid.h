#pragma once
// The one mapping from a point in the terrain's space to its samples, shared
// by elevation, normals, tiles and alpha so that they all name the same
// sample for the same point: g = x / (meterspertile × scale.x) + R / 2.

#include <cmath>

namespace vantor {

struct TGridPoint {
    float gx = 0, gz = 0; // continuous sample coordinates
    int x = 0, z = 0;     // floored: the sample (and tile) the point lies in
    float fx = 0, fz = 0; // the fractions past it, for bilinear blends
    // Whether the point lies on the terrain (0 ... R in both directions).
    bool inside = false;
};

inline TGridPoint ToGrid(float x, float z, float cellx, float cellz, int resolution) {
    TGridPoint g;
    const float half = static_cast<float>(resolution / 2);
    g.gx = cellx != 0 ? x / cellx + half : half;
    g.gz = cellz != 0 ? z / cellz + half : half;
    const float fx = std::floor(g.gx), fz = std::floor(g.gz);
    g.inside = g.gx >= 0 && g.gz >= 0 && g.gx <= resolution && g.gz <= resolution;
    // Only points on the terrain name a sample; others keep 0 (and never
    // overflow an int).
    if (g.inside) {
        g.x = static_cast<int>(fx), g.z = static_cast<int>(fz);
        g.fx = g.gx - fx, g.fz = g.gz - fz;
    }
    return g;
}

// A rectangle of samples cut to the terrain; w or h of 0 when nothing is left.
struct TGridRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// x = y = -1 means everything; otherwise nothing for w or h below 1, else x
// and y clamped to 0 ... R - 1 and the size cut so that x + w and y + h do not
// exceed R (the last row and column are part of the terrain too).
inline TGridRect ClipGridRect(int x, int y, int w, int h, int resolution) {
    if (x == -1 && y == -1) return {0, 0, resolution, resolution};
    if (w < 1 || h < 1 || resolution < 1) return {};
    TGridRect r;
    r.x = x < 0 ? 0 : (x > resolution - 1 ? resolution - 1 : x);
    r.y = y < 0 ? 0 : (y > resolution - 1 ? resolution - 1 : y);
    r.w = w > resolution - r.x ? resolution - r.x : w;
    r.h = h > resolution - r.y ? resolution - r.y : h;
    return r;
}

} // namespace vantor
