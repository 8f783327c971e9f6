#include "level_courtyard.h"

#include "level_paint.h"

#include <algorithm>
#include <cmath>

namespace datagen {

namespace {

constexpr float kPi = 3.14159265358979f;

// Half the courtyard's side: the arcade's axis. The demo's camera orbits at
// up to 10 units, so it always stays inside the arcade.
constexpr float kArcade = 10.5f;
constexpr int kBays = 7;
constexpr float kBay = 2 * kArcade / kBays;
// The walkway behind the arcade ends at the outer wall.
constexpr float kOuter = kArcade + 2.5f;
constexpr float kLawn = 60;

// Column heights, from the floor up.
constexpr float kPedestalTop = 0.9f, kShaftBottom = 1.08f, kShaftTop = 3.3f;
constexpr float kCapitalTop = 3.6f, kAbacusTop = 3.72f;
constexpr float kAbacusHalf = 0.35f, kPedestalHalf = 0.31f;
// The band of wall the arches cut, and its cornice.
constexpr float kBandTop = 5.3f, kBandHalf = 0.25f, kCorniceTop = 5.55f;
constexpr float kArchRadius = kBay / 2 - kAbacusHalf;
constexpr int kArchSteps = 20;
// Sides of the round mouldings. The level is drawn again into every shadow
// stage, so its triangles are kept few.
constexpr int kRoundSides = 24;

// A frame for one side of the square: t runs along the side, d outwards.
struct TSide {
    TVec3 along, out;
    TVec3 At(float t, float y, float d) const {
        return along.Scale(t).Plus(out.Scale(d)).Plus({0, y, 0});
    }
    // A box given in side coordinates (all sides are axis-aligned).
    void Box(TLevelSurface& s, float t0, float t1, float y0, float y1, float d0, float d1,
             int faces = 63) const {
        const TVec3 a = At(t0, y0, d0), b = At(t1, y1, d1);
        s.AddBox({std::min(a.x, b.x), a.y, std::min(a.z, b.z)},
                 {std::max(a.x, b.x), b.y, std::max(a.z, b.z)}, faces);
    }
};

TSide Side(int index) {
    const float a = index * kPi / 2;
    return {{std::cos(a), 0, -std::sin(a)}, {std::sin(a), 0, std::cos(a)}};
}

void AddColumn(TLevelSurface& columns, TLevelSurface& trim, const TVec3& at) {
    trim.AddBox(at.Plus({-kPedestalHalf, 0, -kPedestalHalf}),
                at.Plus({kPedestalHalf, kPedestalTop, kPedestalHalf}), 0x3b);
    // Base: a plinth ring and a torus under the shaft.
    std::vector<TVec2> base = {{0.29f, kPedestalTop}, {0.29f, kPedestalTop + 0.05f}};
    for (int k = 0; k <= 4; ++k) {
        const float a = -kPi / 2 + k * kPi / 4;
        base.push_back({0.24f + 0.05f * std::cos(a), kPedestalTop + 0.1f + 0.05f * std::sin(a)});
    }
    base.push_back({0.21f, kShaftBottom});
    columns.AddLathe(at, base, kRoundSides);
    // Shaft with a slight swelling, fluted.
    std::vector<TVec2> shaft;
    for (int k = 0; k <= 3; ++k) {
        const float f = k / 3.0f;
        shaft.push_back({0.21f - 0.035f * f * f + 0.01f * std::sin(f * kPi),
                         kShaftBottom + f * (kShaftTop - kShaftBottom)});
    }
    columns.AddLathe(at, shaft, 48, 16, 0.07f);
    // Capital: a neck ring, then the bell widening to the abacus.
    std::vector<TVec2> capital = {{0.19f, kShaftTop},
                                  {0.215f, kShaftTop + 0.02f},
                                  {0.215f, kShaftTop + 0.06f},
                                  {0.19f, kShaftTop + 0.08f}};
    for (int k = 1; k <= 3; ++k) {
        const float f = k / 3.0f;
        capital.push_back({0.19f + 0.14f * f * f, kShaftTop + 0.08f + f * 0.22f});
    }
    columns.AddLathe(at, capital, kRoundSides);
    trim.AddBox(at.Plus({-kAbacusHalf, kCapitalTop, -kAbacusHalf}),
                at.Plus({kAbacusHalf, kAbacusTop, kAbacusHalf}));
}

// The arch's point at angle a over the bay centred at t = mid, and where the
// ray from the arch's centre through it leaves the band.
void ArchPoint(float a, float mid, float* at, float* ay, float* bt, float* by) {
    const float c = std::cos(a), s = std::sin(a);
    *at = mid + kArchRadius * c;
    *ay = kAbacusTop + kArchRadius * s;
    const float w = kBay / 2, h = kBandTop - kAbacusTop;
    const float reach =
        std::min(std::fabs(c) > 1e-6f ? w / std::fabs(c) : 1e9f, s > 1e-6f ? h / s : 1e9f);
    *bt = mid + reach * c;
    *by = kAbacusTop + reach * s;
}

// One bay of the arched band: both faces and the arch's underside.
void AddArch(TLevelSurface& wall, TLevelSurface& trim, const TSide& side, float mid) {
    const TVec3 inward = side.out.Scale(-1);
    // Even steps, plus the rays through the band's upper corners so that the
    // strips reach them.
    std::vector<float> angles;
    for (int k = 0; k <= kArchSteps; ++k)
        angles.push_back(kPi * k / kArchSteps);
    const float corner = std::atan2(kBandTop - kAbacusTop, kBay / 2);
    angles.insert(angles.end(), {corner, kPi - corner});
    std::sort(angles.begin(), angles.end());
    for (size_t k = 0; k + 1 < angles.size(); ++k) {
        float a0t, a0y, b0t, b0y, a1t, a1y, b1t, b1y;
        ArchPoint(angles[k], mid, &a0t, &a0y, &b0t, &b0y);
        ArchPoint(angles[k + 1], mid, &a1t, &a1y, &b1t, &b1y);
        for (float d : {kArcade - kBandHalf, kArcade + kBandHalf}) {
            const TVec3 facing = d < kArcade ? inward : side.out;
            wall.AddQuadFacing(side.At(a0t, a0y, d), side.At(a1t, a1y, d), side.At(b1t, b1y, d),
                               side.At(b0t, b0y, d), facing);
        }
        const float am = (angles[k] + angles[k + 1]) / 2;
        const TVec3 down =
            side.along.Scale(-std::cos(am)).Plus({0, -std::sin(am), 0}); // to the centre
        trim.AddQuadFacing(
            side.At(a0t, a0y, kArcade - kBandHalf), side.At(a1t, a1y, kArcade - kBandHalf),
            side.At(a1t, a1y, kArcade + kBandHalf), side.At(a0t, a0y, kArcade + kBandHalf), down);
    }
}

// A low wall from t0 to t1 at distance d, with a coping stone on top.
void AddLowWall(TLevelSurface& wall, TLevelSurface& trim, const TSide& side, float t0, float t1,
                float d, float height) {
    side.Box(wall, t0, t1, 0, height, d - 0.2f, d + 0.2f, 0x33);
    side.Box(trim, t0, t1, height, height + 0.1f, d - 0.26f, d + 0.26f, 0x3b);
}

void AddSide(int index, std::vector<TLevelSurface>& s) {
    TLevelSurface &wall = s[1], &columns = s[2], &trim = s[3];
    const TSide side = Side(index);
    const int opening = kBays / 2;
    for (int i = 0; i < kBays; ++i) {
        const float t = -kArcade + i * kBay, mid = t + kBay / 2;
        AddColumn(columns, trim, side.At(t, 0, kArcade));
        AddArch(wall, trim, side, mid);
        if (i != opening) {
            AddLowWall(wall, trim, side, t + kPedestalHalf, t + kBay - kPedestalHalf, kArcade,
                       0.75f);
            AddLowWall(wall, trim, side, t, t + kBay, kOuter, 1.0f);
        } else {
            // Gate posts beside the opening of the outer wall.
            side.Box(trim, t - 0.3f, t + 0.3f, 0, 1.4f, kOuter - 0.3f, kOuter + 0.3f, 0x3b);
            side.Box(trim, t + kBay - 0.3f, t + kBay + 0.3f, 0, 1.4f, kOuter - 0.3f, kOuter + 0.3f,
                     0x3b);
        }
    }
    // Corner pier under the band's ends, then the cornice over the side.
    side.Box(wall, -kArcade - kBandHalf, -kArcade + kBandHalf, kAbacusTop, kBandTop,
             kArcade - kBandHalf, kArcade + kBandHalf);
    side.Box(trim, -kArcade - 0.4f, kArcade + 0.4f, kBandTop, kCorniceTop, kArcade - 0.4f,
             kArcade + 0.4f, 0x3c | 0x03);
}

void AddUrn(TLevelSurface& trim, const TVec3& at) {
    const std::vector<TVec2> profile = {
        {0.0f, 0.0f},   {0.32f, 0.0f},  {0.32f, 0.12f}, {0.18f, 0.18f}, {0.14f, 0.35f},
        {0.22f, 0.45f}, {0.38f, 0.62f}, {0.42f, 0.8f},  {0.36f, 0.95f}, {0.42f, 1.0f},
        {0.44f, 1.06f}, {0.3f, 1.06f},  {0.3f, 0.98f},  {0.0f, 0.98f}};
    trim.AddLathe(at, profile, kRoundSides);
}

} // namespace

std::vector<TLevelSurface> BuildCourtyard() {
    // Slabs centred on the origin, so that the character stands on one.
    const float floorscale = 1 / kFloorMetres;
    std::vector<TLevelSurface> s = {
        TLevelSurface("courtyard_floor", floorscale, {0.5f * floorscale, 0.5f * floorscale}),
        TLevelSurface("courtyard_wall", 1 / kWallMetres),
        TLevelSurface("courtyard_stone", 1 / kStoneMetres),
        TLevelSurface("courtyard_stone", 1 / kStoneMetres),
        TLevelSurface("courtyard_grass", 1 / kGrassMetres),
        // The rose's image spans the disc, centred on the origin.
        TLevelSurface("courtyard_rose", 1 / kRoseMetres, {0.5f, 0.5f}),
    };
    // Paving in metre squares up to the outer wall.
    const int cells = int(kOuter * 2 + 1);
    const float start = -kOuter - 0.5f;
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j) {
            const float x0 = std::max(-kOuter, start + i), x1 = std::min(kOuter, start + i + 1);
            const float z0 = std::max(-kOuter, start + j), z1 = std::min(kOuter, start + j + 1);
            s[0].AddQuadFacing({x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}, {0, 1, 0});
        }
    // Inlaid under the character, a hair above the paving.
    s[5].AddDisc({0, 0.002f, 0}, kRoseMetres / 2, 96);
    for (int side = 0; side < 4; ++side)
        AddSide(side, s);
    for (int k = 0; k < 4; ++k) {
        const float x = (k & 1) ? 6.0f : -6.0f, z = (k & 2) ? 6.0f : -6.0f;
        AddUrn(s[3], {x, 0, z});
    }
    // The lawn: four strips around the paving in a pinwheel, a little lower.
    for (int side = 0; side < 4; ++side) {
        const TSide f = Side(side);
        s[4].AddQuadFacing(f.At(-kOuter, -0.02f, kOuter), f.At(kLawn, -0.02f, kOuter),
                           f.At(kLawn, -0.02f, kLawn), f.At(-kOuter, -0.02f, kLawn), {0, 1, 0});
    }
    return s;
}

} // namespace datagen
