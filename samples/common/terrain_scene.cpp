/*
 * Builds the hilly terrain the samples share: 1024 samples a side, one metre apart, 100 metres
 * tall at full sample value. Heights come from an analytic function, and four texture layers are
 * painted in code from tiling noise. CreateHillyTerrain sets heights first, then textures, the
 * slope and height alpha map with matching constraints, the dirt path and a hidden pit. The slope
 * and height tests read back the stored heights, so this order matters. The remaining functions
 * place blocks, trees and a walking controller on that ground and steer a follow camera. PathX
 * ties the valley, the path strokes and the tree rows to one curve.
 */
#include "terrain_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

namespace vantor::sample {

// Straight at the origin, bending slowly toward +X further on.
float PathX(float z) {
    // At z = 0 the value and its slope are 0. At z = 300 it is 25 · (1 − cos 2.5), about 45 m.
    return 25 * (1 - std::cos(z / 120));
}

namespace {

constexpr int kResolution = 1024;
constexpr float kAltitude = 100; // the height of sample value 1, in metres
// Below this the valley floor turns to sand.
constexpr float kSandHeight = 18;
// The layers: grass everywhere, rock on steep slopes, sand low, the path.
enum { GRASS, ROCK, SAND, DIRT };

// Hermite easing of x between a and b. With a > b it falls instead of rising, as the sand and path
// weights use it. For example, a = 28, b = 36 and x = 32 give t = 0.5 and a result of 0.5.
float SmoothStep(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

// --- Textures, painted texel by texel from noise that wraps, so they tile.

float Hash(int x, int y, unsigned seed) {
    // Unsigned arithmetic wraps by definition. The low 16 bits of the mixed value become 0..1.
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u +
                 seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.f;
}

// Smooth value noise over a lattice of px × py cells across the texture.
float Noise(float u, float v, int px, int py, unsigned seed) {
    const float x = u * px, y = v * py;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = SmoothStep(0, 1, x - x0), fy = SmoothStep(0, 1, y - y0);
    // Lattice indices wrap modulo px and py, and the double modulo keeps negative indices
    // non-negative. So u = 0 and u = 1 meet the same lattice points, and the texture tiles.
    auto at = [&](int i, int j) { return Hash((i % px + px) % px, (j % py + py) % py, seed); };
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
    return a + (b - a) * fy;
}

// Four octaves from px × py cells up; about 0 ... 1.
float Fractal(float u, float v, int px, int py, unsigned seed) {
    float sum = 0, amplitude = 0.5f;
    // Each octave doubles the cells and halves the weight. The weights are 0.5 + 0.25 + 0.125 +
    // 0.0625 = 0.9375, hence the division below.
    for (int octave = 0; octave < 4; ++octave, px *= 2, py *= 2, amplitude *= 0.5f)
        sum += amplitude * Noise(u, v, px, py, seed + octave);
    return sum / 0.9375f;
}

TVec3 Mix(const TVec3& a, const TVec3& b, float t) {
    // t is clamped, so painters may pass mix factors outside 0..1.
    return a.Plus(b.Minus(a).Scale(std::clamp(t, 0.f, 1.f)));
}

Ref<TTexture> PaintTexture(const std::function<TVec3(float u, float v)>& texel) {
    const int size = 256;
    TPixmap pixmap(size, size, PF_RGBA8888);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples at texel centres: x = 0 gives u = 0.5/256.
            const TVec3 c = texel((x + 0.5f) / size, (y + 0.5f) / size);
            std::uint8_t* p = pixmap.Row(y) + x * 4;
            p[0] = static_cast<std::uint8_t>(std::clamp(c.x, 0.f, 1.f) * 255);
            p[1] = static_cast<std::uint8_t>(std::clamp(c.y, 0.f, 1.f) * 255);
            p[2] = static_cast<std::uint8_t>(std::clamp(c.z, 0.f, 1.f) * 255);
            p[3] = 255;
        }
    Ref<TTexture> texture = CreateTexture(size, size, TEXTURE_RGBA);
    // Returns null when no texture can be created. Mipmaps are built only after the pixels are in.
    if (!texture) return nullptr;
    SetTexturePixels(texture.get(), pixmap);
    texture->GenMipMaps();
    TextureFilter(texture.get(), 1);
    return texture;
}

TVec3 Grass(float u, float v) {
    const float patches = Fractal(u, v, 4, 4, 11);
    const float blades = Noise(u, v, 128, 32, 12); // thin, upright strokes
    // The factor spans about −0.1 to 1.0 before Mix clamps it.
    return Mix({0.15f, 0.3f, 0.07f}, {0.36f, 0.56f, 0.16f}, 0.7f * patches + 0.4f * blades - 0.1f);
}

TVec3 Rock(float u, float v) {
    const float n = Fractal(u, v, 4, 4, 21);
    // Near zero only where the second fractal passes within 0.03 of 0.5, darkening the rock there
    // to 55%.
    const float crack = SmoothStep(0.0f, 0.03f, std::fabs(Fractal(u, v, 8, 8, 22) - 0.5f));
    return Mix({0.3f, 0.29f, 0.28f}, {0.64f, 0.62f, 0.6f}, n).Scale(0.55f + 0.45f * crack);
}

TVec3 Sand(float u, float v) {
    const float ripples = Noise(u, v, 6, 24, 31);
    // One hash cell per texel gives a per-pixel grain of ±0.5, weighted 0.15 below.
    const float grain = Hash(static_cast<int>(u * 256), static_cast<int>(v * 256), 32) - 0.5f;
    return Mix({0.7f, 0.61f, 0.4f}, {0.87f, 0.79f, 0.57f}, ripples + 0.15f * grain);
}

TVec3 Dirt(float u, float v) {
    const float n = Fractal(u, v, 8, 8, 41);
    // Pebbles show where the fine noise exceeds about 0.72 and are full above 0.8.
    const float pebbles = SmoothStep(0.72f, 0.8f, Noise(u, v, 64, 64, 42));
    return Mix(Mix({0.3f, 0.21f, 0.13f}, {0.48f, 0.36f, 0.22f}, n), {0.62f, 0.58f, 0.52f},
               0.8f * pebbles);
}

// --- Heights in metres at a world point: rolling ground, a valley along
// the path (smoother on its floor), steep knolls near it and ridged
// mountains at the rim.

float HeightAt(float x, float z) {
    const float d = x - PathX(z);
    // d is the distance across from the path. The valley weight is 1 on the path and e⁻¹ ≈ 0.37 at
    // 45 m off.
    const float valley = std::exp(-(d / 45) * (d / 45));
    const float rolling = 3 * std::sin(x / 41 + 0.7f) * std::cos(z / 37) +
                          2 * std::sin((x - z) / 23) * std::cos((x + z) / 61) +
                          5 * std::sin(x / 97) * std::sin(z / 83 + 1.1f);
    // Base 30 m, 11 m lower in the valley, with the rolling reduced by 70% on its floor. On the
    // path this gives 19 m plus 0.3 × rolling.
    float h = 30 - 11 * valley + rolling * (1 - 0.7f * valley);
    struct Knoll {
        float x, z, height, width;
    };
    for (const Knoll& k : {Knoll{-42, 75, 24, 17}, Knoll{48, 105, 30, 20}, Knoll{-70, -35, 26, 20},
                           Knoll{55, -55, 20, 15}, Knoll{-30, 170, 28, 22}}) {
        // Gaussian bump: one width from its centre a knoll adds 37% of its height.
        const float r2 = ((x - k.x) * (x - k.x) + (z - k.z) * (z - k.z)) / (k.width * k.width);
        h += k.height * std::exp(-r2);
    }
    // A dip beside the path, sandy at its bottom.
    h -= 4.5f * std::exp(-((x + 24) * (x + 24) + (z - 42) * (z - 42)) / 144);
    // The measure is the larger of |x| and |z|. The rim is 0 within 150 m of the centre and full
    // beyond 460 m, inside the terrain's ±512 m.
    const float rim = SmoothStep(150, 460, std::max(std::fabs(x), std::fabs(z)));
    const float ridges = std::fabs(std::sin(x / 29) * std::cos(z / 31));
    // At full rim the mountains add 31.5 to 58.5 m plus up to 20 m of ridges.
    return h + rim * (45 * (0.7f + 0.3f * std::sin(x / 53) * std::cos(z / 47)) + 20 * ridges);
}

float SampleToWorld(int i) {
    // Sample 0 maps to −512, sample 512 to 0 and sample 1023 to 511.
    return static_cast<float>(i - kResolution / 2);
}

void SetHeights(TTerrain* terrain) {
    std::vector<std::uint16_t> samples(static_cast<size_t>(kResolution) * kResolution);
    for (int y = 0; y < kResolution; ++y)
        for (int x = 0; x < kResolution; ++x) {
            // The row index y is the world z. A height of 45 m gives 0.45, stored as 29490;
            // anything above 100 m is clamped flat.
            const float h = HeightAt(SampleToWorld(x), SampleToWorld(y)) / kAltitude;
            samples[static_cast<size_t>(y) * kResolution + x] =
                static_cast<std::uint16_t>(std::clamp(h, 0.f, 1.f) * 65535);
        }
    terrain->SetHeightData(samples.data());
}

// Rock on slopes steeper than about 30°, sand on the lowest ground: the
// alpha map says so, and the layers' constraints hold the same limits.
void PaintSlopesAndLows(TTerrain* terrain) {
    // Four bytes per sample, one per non-grass layer at index layer − 1. This loop writes only the
    // rock and sand channels.
    std::vector<std::uint8_t> alpha(static_cast<size_t>(kResolution) * kResolution * 4, 0);
    for (int y = 0; y < kResolution; ++y)
        for (int x = 0; x < kResolution; ++x) {
            // Reads the stored, clamped and quantised height back rather than HeightAt, so
            // SetHeights must run first.
            const float h = TerrainHeight(terrain, x, y) * kAltitude;
            const TVec3 normal = TerrainNormal(terrain, SampleToWorld(x), SampleToWorld(y));
            // The slope is compared in degrees: flat ground gives 0, and 32 gives half rock.
            const float slope = ACos(std::clamp(normal.y, -1.f, 1.f));
            std::uint8_t* texel = &alpha[(static_cast<size_t>(y) * kResolution + x) * 4];
            texel[ROCK - 1] = static_cast<std::uint8_t>(255 * SmoothStep(28, 36, slope));
            // Full sand below 17 m, none above 19 m.
            texel[SAND - 1] =
                static_cast<std::uint8_t>(255 * SmoothStep(kSandHeight + 1, kSandHeight - 1, h));
        }
    terrain->SetAlphaData(alpha.data());
    // Rock for slopes from 28 to 90 at any height; sand at any slope below 19 m.
    SetTerrainTextureConstraints(terrain, 28, 90, 0, kAltitude, ROCK);
    SetTerrainTextureConstraints(terrain, 0, 90, 0, kSandHeight + 1, SAND);
}

// The path is brushed in with strokes along the valley floor.
void BrushPath(TTerrain* terrain) {
    const int half = kResolution / 2;
    // Covers world z from −300 to 300, nine columns around the rounded centre at each step.
    for (int z = -300; z <= 300; ++z) {
        const float centre = PathX(static_cast<float>(z));
        for (int dx = -4; dx <= 4; ++dx) {
            const int x = static_cast<int>(std::lround(centre)) + dx;
            // Weight 1 within 1.5 m of the curve and 0 beyond 3.5 m; 2.5 m gives 0.5.
            const float weight = SmoothStep(3.5f, 1.5f, std::fabs(x - centre));
            // Adding half turns world metres into sample indices.
            if (weight > 0) BlendTerrainTexture(terrain, x + half, z + half, weight, DIRT);
        }
    }
}

// A few tiles left of the path are hidden: a pit the ground is missing in.
void DigHole(TTerrain* terrain) {
    const int half = kResolution / 2;
    // Hides a 4 × 4 block of indices, world x −9..−6 and z 22..25.
    for (int z = 22; z < 26; ++z)
        for (int x = -9; x < -5; ++x)
            terrain->SetTileVisibility(x + half, z + half, 0);
}

} // namespace

bool OpenSampleView(const std::string& title, TSampleView* view) {
    if (!OpenSampleWindow(title, view)) return false;
    CameraClearColor(view->camera, {0.45f, 0.62f, 0.85f, 1});
    CameraRange(view->camera, 0.1f, 1200);
    TDirectionalLight* sun = CreateDirectionalLight();
    RotateEntity(sun, {50, -40, 0});
    AmbientLight({0.35f, 0.37f, 0.42f});
    // Sets the collision response between kSolid entities, the type given to the terrain, blocks
    // and walker.
    Collisions(kSolid, kSolid, 1);
    return true;
}

TTerrain* CreateHillyTerrain() {
    TTerrain* terrain = CreateTerrain(kResolution);
    if (!terrain) return nullptr;
    // A stored sample of 1 stands kAltitude metres high.
    ScaleEntity(terrain, {1, kAltitude, 1});
    EntityType(terrain, kSolid);
    SetHeights(terrain);
    // Indexed by layer in enum order, so GRASS is layer 0.
    const std::function<TVec3(float, float)> painters[] = {Grass, Rock, Sand, Dirt};
    const float scales[] = {6, 10, 8, 4}; // metres one texture covers
    for (int layer = GRASS; layer <= DIRT; ++layer) {
        SetTerrainTexture(terrain, PaintTexture(painters[layer]).get(), 0, layer);
        SetTerrainTextureScale(terrain, scales[layer], layer);
    }
    PaintSlopesAndLows(terrain);
    BrushPath(terrain);
    DigHole(terrain);
    return terrain;
}

TVec3 OnGround(TTerrain* terrain, float x, float z, float above) {
    return {x, TerrainElevation(terrain, x, z) + above, z};
}

TBody* StaticBlock(TTerrain* terrain, float x, float z, const TVec3& size, const TVec4& color,
                   float above) {
    TBody* body = CreateBodyBox(size.x, size.y, size.z);
    TMesh* mesh = CreateCube(body);
    ScaleEntity(mesh, size);
    EntityColor(mesh, color);
    EntityType(body, kSolid);
    // The centre is raised by half the height so the bottom sits `above` the ground. A negative
    // value sinks it, as the trees' −0.3 does.
    PositionEntity(body, OnGround(terrain, x, z, above + size.y / 2));
    return body;
}

void PlantTrees(TTerrain* terrain) {
    const TVec4 bark{0.35f, 0.22f, 0.1f, 1}, leaves{0.1f, 0.38f, 0.12f, 1};
    for (int i = 0; i < 10; ++i) {
        // Trees stand every 11 m from z 8 to 107 on alternating sides, 9, 12 or 15 m off the path.
        // For i = 4: z = 52, left side, 12 m.
        const float z = 8.f + 11 * i, side = i % 2 ? 1.f : -1.f;
        const float x = PathX(z) + side * (9 + 3 * (i % 3));
        TBody* trunk = StaticBlock(terrain, x, z, {0.5f, 3, 0.5f}, bark, -0.3f);
        // The cone (2 high) from 2.4 to 7.4 above the ground.
        TMesh* top = CreateCone(12, 1, trunk);
        ScaleEntity(top, {1.6f, 2.5f, 1.6f});
        PositionEntity(top, {0, 3.7f, 0});
        EntityColor(top, leaves);
    }
}

TController* CreateWalker(TTerrain* terrain, float x, float z) {
    TController* walker = CreateController(kWalkerHeight, kWalkerRadius, 0.5f, 45);
    EntityType(walker, kSolid);
    SetBodyMass(walker, 70);
    PositionEntity(walker, OnGround(terrain, x, z, 0.5f));
    return walker;
}

float SteerWalker(TController* walker, float heading) {
    constexpr float kWalkSpeed = 4;     // metres a second
    constexpr float kTurnSpeed = 90;    // degrees a second
    constexpr float kAcceleration = 20; // metres a second, per second
    // Treats AppSpeed as frames at 60 Hz. At 1 this is 1/60 s, a 1.5° turn.
    const float seconds = AppSpeed() / 60;
    // A turns one way and D the other; holding both cancels.
    heading += (KeyDown(KEY_A) - KeyDown(KEY_D)) * kTurnSpeed * seconds;
    const float move = (KeyDown(KEY_W) - KeyDown(KEY_S)) * kWalkSpeed;
    UpdateController(walker, heading, move, 0, 0, kAcceleration);
    // Steps the world itself, so a caller that also calls UpdateWorld would step it twice.
    UpdateWorld(AppSpeed());
    return heading;
}

void FollowBehind(TCamera* camera, TTerrain* terrain, TEntity* target, float yaw, float distance,
                  float height) {
    const TVec3 at = EntityPosition(target, 1);
    // At yaw 0 the camera sits `distance` towards −Z of the target.
    TVec3 want{at.x + Sin(yaw) * distance, at.y + height, at.z - Cos(yaw) * distance};
    // Kept at least 1 m above the ground below it.
    want.y = std::max(want.y, TerrainElevation(terrain, want.x, want.z) + 1);
    // Most of the way in a tenth of a second, whatever the frame rate.
    const float divisions = std::max(1.f, 6 / AppSpeed());
    const TVec3 now = EntityPosition(camera, 1);
    PositionEntity(camera,
                   {Curve(want.x, now.x, divisions), Curve(want.y, now.y, divisions),
                    Curve(want.z, now.z, divisions)},
                   1);
    // Aims at 40% of the height above the target.
    const TVec3 look{at.x, at.y + height * 0.4f, at.z};
    AlignToVector(camera, look.Minus(EntityPosition(camera, 1)), 3);
}

float Heading(TEntity* entity) {
    // Yaw from the entity's K axis. Forward along +Z gives ATan2(−0, 1), the yaw at which
    // FollowBehind places the camera on the −Z side.
    const TVec3 k = GetEntityMatrix(entity).K();
    return ATan2(-k.x, k.z);
}

void ReportPosition(const char* what, TEntity* entity, TTerrain* terrain,
                    const std::string& extra) {
    // One deadline shared by every caller: in a second with several calls, only the first prints.
    static int next = 0;
    const int now = Millisecs();
    if (now < next) return;
    next = now + 1000;
    const TVec3 p = EntityPosition(entity, 1);
    std::printf("%s at %.2f %.2f %.2f ground %.2f%s\n", what, p.x, p.y, p.z,
                TerrainElevation(terrain, p.x, p.z), extra.c_str());
    std::fflush(stdout);
}

} // namespace vantor::sample
