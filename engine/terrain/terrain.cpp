/*
 * Builds and edits a square height field whose samples and tile bytes live in the physics shape,
 * so an edit reaches collisions at once. Create checks the resolution. Initialize then takes the
 * shape's sample and tile pointers, sizes the alpha bytes and the sectors, and runs Layout before
 * it sets the scale, marks everything dirty and makes the vegetation quadtree. Edits upload
 * nothing themselves: they grow the dirty rectangles through AddGridRect for the drawing. They
 * also either raise the touched sectors' box tops or rebuild every box from the samples.
 * SetNewtonBodyMatrix keeps the physics body and the sector boxes in step with the entity's
 * matrix.
 */
#include "terrain/terrain.h"

#include "physics/physics_body.h"
#include "platform/random.h"
#include "runtime/log.h"
#include "scene/group.h"
#include "scene/pick.h"
#include "scene/world.h"
#include "scene/world_api.h"
#include "vegetation/quadtree.h"
#include "vegetation/vegetation_copy.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace vantor {

// Grows pending to the smallest rectangle that holds both. An empty change is dropped, and an
// empty pending simply takes the change. Example: pending (0, 0, 4, 4) and change (10, 2, 2, 8)
// give x1 = 12 and y1 = 10, so pending becomes (0, 0, 12, 10).
void AddGridRect(TGridRect& pending, const TGridRect& change) {
    if (change.w < 1 || change.h < 1) return;
    if (pending.w < 1 || pending.h < 1) {
        pending = change;
        return;
    }
    const int x1 = std::max(pending.x + pending.w, change.x + change.w);
    const int y1 = std::max(pending.y + pending.h, change.y + change.h);
    // The far edges were computed above from pending's old corner, so x and y can move only after
    // that.
    pending.x = std::min(pending.x, change.x);
    pending.y = std::min(pending.y, change.y);
    pending.w = x1 - pending.x;
    pending.h = y1 - pending.y;
}

// One static bias shared by every terrain; DetermineVisibleSectors adds it to each sector's level.
float& TerrainLODBias() {
    static float bias = 0;
    return bias;
}

// The terrain joins the world's terrain list through terrainlink, which Free unlinks; castshadows
// starts off.
TTerrain::TTerrain(int r) : resolution(r) {
    SetKey("class", "Terrain");
    castshadows = 0;
    if (world) world->terrains.AddLast(terrainlink, this);
}

TTerrain::~TTerrain() = default;

TTerrain* TTerrain::Create(int r) {
    // Example: 100 fails because 100 % 64 = 36, while 128 passes with two sectors per side.
    if (r < kSectorResolution || r % kSectorResolution != 0 || r > kMaxResolution) {
        AppLog("Terrain resolution must be a multiple of 64 from 64 to " +
                   std::to_string(kMaxResolution) + ", not " + std::to_string(r) + ".",
               LOG_WARNING);
        return nullptr;
    }
    if (!CurrentWorld()) return nullptr;
    // Initialize fills the samples, sectors and body before the terrain joins the default group.
    auto* terrain = new TTerrain(r);
    terrain->Initialize();
    JoinDefaultGroup(terrain);
    return terrain;
}

void TTerrain::Initialize() {
    // samples_ and tiles_ are raw pointers into the height field's own storage; Free clears them
    // rather than deleting them.
    Ref<TPhysicsShape> field = TPhysicsShape::CreateHeightField(resolution);
    samples_ = field->HeightSamples();
    tiles_ = field->TileBytes();
    // Four bytes per texel, one channel for each of layers 1 to 4, all starting at weight 0.
    alpha_.assign(static_cast<size_t>(resolution) * resolution * 4, 0);
    CreateNewtonBody(MakeRef<TShape>(field));
    // Example: R = 256 gives 4 × 4 = 16 sectors.
    sectors = resolution / kSectorResolution;
    sector.assign(static_cast<size_t>(sectors) * sectors, TSector{});
    // Layout needs sectors already set, because it divides the size by the sector count.
    Layout();
    // With Y scale 500, a full sample of 65535 stands for 500 units of height (Altitude).
    SetScalef(1, 500, 1);
    // This runs after the scale is set, so the sector boxes use the final height range.
    AllChanged();
    quadtree = TQuadTree::Create(this, 2.0f * resolution, 128);
}

void TTerrain::Layout() {
    // Example: R = 256 and meterspertile 2 give size 512 and, with 4 sectors, sectorsize 128.
    size = meterspertile * resolution;
    sectorsize = size / sectors;
    for (int j = 0; j < sectors; ++j)
        for (int i = 0; i < sectors; ++i) {
            TSector& s = Sector(i, j);
            s.px = i, s.py = j;
            s.terrain = this;
            // The offsets centre the grid on the origin. With 4 sectors and size 512, sector i = 0
            // starts at x = -256 and i = 3 at x = 128.
            s.offset = {(float(i) / sectors - 0.5f) * size, 0, (float(j) / sectors - 0.5f) * size};
            s.center = {s.offset.x + sectorsize / 2, 0, s.offset.z + sectorsize / 2};
        }
    // The local box depends on size, so it is refitted after every layout.
    UpdateLocalAABB();
}

void TTerrain::SetMetersPerTile(float m) {
    // Rejects zero, negatives and infinity; NaN fails the negated comparison.
    if (!(m > 0) || !std::isfinite(m)) return;
    meterspertile = m;
    Layout();
    SetNewtonBodyMatrix(); // also refits the sector boxes
    // The normals' steepness depends on the spacing.
    UpdateNormals(-1, -1, 0, 0);
}

TEntity* TTerrain::Copy(int recursive) {
    TTerrain* copy = Create(resolution);
    if (!copy) return nullptr;
    TEntity::CopyTo(copy, recursive);
    copy->SetMetersPerTile(meterspertile);
    copy->LODDistance = LODDistance;
    copy->layer = layer;
    copy->basetexture = basetexture;
    const size_t count = static_cast<size_t>(resolution) * resolution;
    // Writes straight into the copy's height field storage, which Create sized to the same R × R;
    // the tile bytes that follow take one byte each.
    std::memcpy(copy->samples_, samples_, count * sizeof(std::uint16_t));
    std::memcpy(copy->tiles_, tiles_, count);
    copy->alpha_ = alpha_;
    // memcpy wrote the raw tile bytes without touching the counts, so the terrain and sector
    // counts are copied alongside.
    copy->counthiddentiles = counthiddentiles;
    for (size_t i = 0; i < sector.size(); ++i)
        copy->sector[i].counthiddentiles = sector[i].counthiddentiles;
    // This runs after the samples are in: the matrix call also rebuilds the sector boxes, and
    // AllChanged marks everything dirty for the drawing.
    copy->SetNewtonBodyMatrix();
    copy->AllChanged();
    if (quadtree && copy->quadtree) CopyVegetation(*quadtree, *copy->quadtree);
    return copy;
}

void TTerrain::Free() {
    if (!valid) return;
    // keep holds a reference so the terrain stays alive while it is unlinked and torn down.
    Ref<TEntity> keep(this);
    terrainlink.Unlink();
    quadtree.reset();
    TBody::Free();
    samples_ = nullptr;
    tiles_ = nullptr;
}

void TTerrain::SetNewtonBodyMatrix() {
    // Skipped while the physics world is writing; the body then keeps its old matrix.
    if (!newtonBody || !shape || (world && world->physicswriting)) return;
    const TVec3 s = mat.Scale();
    // The horizontal cell size is meterspertile times the entity's scale; the Y scale passes
    // through unchanged.
    shape->newtonCollision->SetHeightFieldScale({meterspertile * s.x, s.y, meterspertile * s.z});
    // The library puts the grid's centre, not sample R/2, at the origin, and
    // its box's middle (half the full height) too.
    TMat4 m = mat;
    // With meterspertile 1 and an unrotated matrix of Y scale 500, J has length 500, so the shift
    // is (-0.5, 250, -0.5): half a cell back and half the full height up.
    const TVec3 shift = mat.I()
                            .Scale(-meterspertile / 2)
                            .Plus(mat.J().Scale(0.5f))
                            .Plus(mat.K().Scale(-meterspertile / 2));
    m.tx += shift.x, m.ty += shift.y, m.tz += shift.z;
    newtonBody->SetMatrix(m);
    // Both are set to mat so they agree with the body just placed.
    prevmat = nextmat = mat;
    // The sectors' boxes are in the world: the drawing culls by them.
    UpdateSectorAABBs();
}

TGridPoint TTerrain::Grid(float x, float z) const {
    const TVec3 s = mat.Scale();
    const TVec3 p = mat.Translation();
    // Only the translation is taken off; rotation is not applied.
    return ToGrid(x - p.x, z - p.z, meterspertile * s.x, meterspertile * s.z, resolution);
}

// --- Samples.

void TTerrain::SetHeight(int x, int y, float h, int update) {
    if (!samples_ || x < 0 || y < 0 || x >= resolution || y >= resolution) return;
    // Example: h = 0.5 gives 32767.5, stored as 32767, and h = 1.2 is clamped to 65535.
    const float v = std::clamp(h * 65535.0f, 0.0f, 65535.0f);
    At(x, y) = static_cast<std::uint16_t>(v);
    // Without update, the caller marks the region itself, as ForEachHeight does through
    // AllChanged.
    if (update) UpdateHeightmap(x, y, 1, 1);
    // Only raises the touched sectors' tops. A lowered sample leaves its box as tall as before
    // until UpdateSectorAABBs runs.
    WidenSectors(x, y, h * Altitude());
}

float TTerrain::GetHeight(int x, int y) const {
    if (!samples_) return 0;
    // Clamping lets GetElevation read x + 1 at the last column, where it repeats the edge sample.
    x = std::clamp(x, 0, resolution - 1);
    y = std::clamp(y, 0, resolution - 1);
    return At(x, y) * (1.0f / 65535);
}

float TTerrain::GetElevation(float x, float z) const {
    const TGridPoint g = Grid(x, z);
    if (!g.inside) return 0;
    const float h00 = GetHeight(g.x, g.z), h10 = GetHeight(g.x + 1, g.z);
    const float h01 = GetHeight(g.x, g.z + 1), h11 = GetHeight(g.x + 1, g.z + 1);
    // Bilinear blend: for example, h00 = 0, h10 = 1 and fx = 0.25 give a = 0.25 along x, before
    // the blend along z.
    const float a = h00 + (h10 - h00) * g.fx;
    const float b = h01 + (h11 - h01) * g.fx;
    // The normalised height times the Y scale, raised by the terrain's Y translation.
    return (a + (b - a) * g.fz) * Altitude() + mat.ty;
}

void TTerrain::SetHeightData(const std::uint16_t* data) {
    if (!samples_ || !data) return;
    // R × R samples at two bytes each; data must hold that many.
    std::memcpy(samples_, data, static_cast<size_t>(resolution) * resolution * 2);
    AllChanged();
}

void TTerrain::ForEachHeight(float (*fn)(float h, float a, float b), float a, float b) {
    // Index R is part of the walk, as it always was; SetHeight ignores it.
    for (int k = 0; k <= resolution; ++k)
        for (int j = 0; j <= resolution; ++j)
            SetHeight(j, k, fn(GetHeight(j, k), a, b), 0);
    AllChanged();
}

void TTerrain::Scalet(float f) {
    // Example: Scalet(2) doubles each height, and SetHeight then clamps the result at 1.
    ForEachHeight([](float h, float a, float) { return h * a; }, f, 0);
}

void TTerrain::Translatet(float d) {
    ForEachHeight([](float h, float a, float) { return h + a; }, d, 0);
}

void TTerrain::AddNoise(float amount, float range) {
    // Amount 0 keeps the heights; amount 1 replaces them with random values in 0 ... range.
    ForEachHeight([](float h, float a, float b) { return a * Rnd(0, b) + (1 - a) * h; }, amount,
                  range);
}

// Marks the full grid, then rebuilds every box from the samples, which also shrinks tops that
// WidenSectors only ever raised.
void TTerrain::AllChanged() {
    UpdateHeightmap(-1, -1, 0, 0);
    UpdateNormals(-1, -1, 0, 0);
    UpdateSectorAABBs();
}

void TTerrain::UpdateHeightmap(int x, int y, int w, int h) {
    // ClipGridRect cuts the region to the grid (x = y = -1 marks all), and AddGridRect merges it
    // with what is still pending.
    AddGridRect(dirtyheights, ClipGridRect(x, y, w, h, resolution));
}

void TTerrain::UpdateNormals(int x, int y, int w, int h) {
    AddGridRect(dirtynormals, ClipGridRect(x, y, w, h, resolution));
}

// --- Sectors.

int TTerrain::GetSectorAtPoints(int x, int y, TSector** out) {
    if (sectors == 0 || x < 0 || y < 0) return 0;
    // A sample on a seam belongs to both neighbours. Example: x = 128 with 64 samples per sector
    // gives i = 2 and an x seam, so sectors 2 and 1 are both returned, while x = 0 is no seam.
    const int i = x / sectorresolution, j = y / sectorresolution;
    const bool xseam = x % sectorresolution == 0 && x >= sectorresolution;
    const bool yseam = y % sectorresolution == 0 && y >= sectorresolution;
    int n = 0;
    auto add = [&](int a, int b) {
        // Sector indices past the grid are skipped: x = R gives i = sectors, which is dropped but
        // still reaches sector i - 1 through the seam.
        if (a >= 0 && b >= 0 && a < sectors && b < sectors) out[n++] = &Sector(a, b);
    };
    add(i, j);
    if (yseam) add(i, j - 1);
    if (xseam) add(i - 1, j);
    if (xseam && yseam) add(i - 1, j - 1);
    return n;
}

int TTerrain::VertexIsSeam(int x, int y) {
    // Four slots, the most GetSectorAtPoints fills.
    TSector* found[4];
    return GetSectorAtPoints(x, y, found) > 1;
}

void TTerrain::WidenSectors(int x, int y, float worldheight) {
    TSector* found[4];
    const int n = GetSectorAtPoints(x, y, found);
    // The sample's world top, measured the same way as the box's y1 in UpdateSectorAABBs.
    const float top = worldheight + mat.ty;
    for (int i = 0; i < n; ++i)
        if (top > found[i]->aabb.y1) {
            found[i]->aabb.y1 = top;
            found[i]->aabb.Update();
        }
}

void TTerrain::UpdateSectorAABBs() {
    const TVec3 s = mat.Scale();
    const TVec3 p = mat.Translation();
    for (TSector& sec : sector) {
        std::uint16_t top = 0;
        const int x0 = sec.px * sectorresolution, y0 = sec.py * sectorresolution;
        // Each sector includes its far row and column, which it shares with the next sector,
        // capped at the last sample.
        const int x1 = std::min(x0 + sectorresolution, resolution - 1);
        const int y1 = std::min(y0 + sectorresolution, resolution - 1);
        // With no samples, top stays 0 and the box lies flat at the terrain's Y.
        for (int y = y0; y <= y1 && samples_; ++y)
            for (int x = x0; x <= x1; ++x)
                top = std::max(top, At(x, y));
        TAABB& b = sec.aabb;
        // x and z ignore rotation: the offsets are only scaled and translated.
        b.x0 = sec.offset.x * s.x + p.x, b.x1 = (sec.offset.x + sectorsize) * s.x + p.x;
        b.z0 = sec.offset.z * s.z + p.z, b.z1 = (sec.offset.z + sectorsize) * s.z + p.z;
        // Example: top 65535 with Y scale 500 and p.y 10 gives y1 = 510.
        b.y0 = p.y, b.y1 = top * (1.0f / 65535) * Altitude() + p.y;
        b.Update();
    }
}

} // namespace vantor
