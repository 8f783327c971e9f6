#pragma once
// TTerrain: a square height field of R × R 16-bit samples (R a multiple of
// 64) in 64 × 64-sample sectors. The samples and the tile bytes live in the
// physics height field, so edits reach collisions at once; a sample s means
// the height s / 65535 times the Y scale. Sample (x, y) lies at
// ((x - R / 2) × meterspertile × scale.x, ..., (y - R / 2) × meterspertile ×
// scale.z) in the terrain's space: heights, tiles and alpha texels all use
// that one convention (terrain_grid.h).

#include "assets/texture.h"
#include "math/aabb.h"
#include "math/vec3.h"
#include "math/vec4.h"
#include "physics/body.h"
#include "terrain/terrain_grid.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vantor {

class TTerrain;
class TPixmap;
class TQuadTree;

struct TSector {
    int px = 0, py = 0;
    TTerrain* terrain = nullptr;
    TVec3 offset; // minimum corner, in unscaled terrain units
    TVec3 center;
    TAABB aabb; // in the terrain's scaled space
    std::array<std::uint8_t, 5> layeractive{};
    int renderTicks = 0;
    float dist = 0;
    int counthiddentiles = 0;
};

struct TLayer {
    TVec4 color{1, 1, 1, 1};
    float scale = 1, rotation = 0;
    int verticalMapping = 0;
    float minslope = 0, maxslope = 90, minheight = 0, maxheight = 8388608;
    int fit = 0;
    float blend = 1;
    // 0 diffuse, 1 bump map.
    std::array<Ref<TTexture>, 2> texture;
};

class TTerrain : public TBody {
  public:
    static constexpr int MaxLayers = 5;
    static constexpr int kSectorResolution = 64;
    // Larger terrains would need gigabytes of samples, tiles and alpha.
    static constexpr int kMaxResolution = 8192;

    // Null (with a warning) unless the resolution is a positive multiple of
    // 64 no larger than kMaxResolution, or without a current world.
    static TTerrain* Create(int resolution);
    ~TTerrain() override;

    int GetClass() const override { return CLASS_TERRAIN; }
    TEntity* Copy(int recursive) override;
    void Free() override;
    // The height field's scale follows the entity's; the library centres the
    // grid, so the body sits half a cell back and half the height up.
    void SetNewtonBodyMatrix() override;

    // --- Samples.
    // Ignored outside 0 ... R - 1; h × 65535 truncated into 0 ... 65535.
    void SetHeight(int x, int y, float h, int update = 0);
    // Clamped to 0 ... R - 1; normalised 0 ... 1.
    float GetHeight(int x, int y) const;
    // World height at a point of the terrain's space; 0 off the terrain.
    float GetElevation(float x, float z) const;
    // The sample normal; out is untouched outside 0 ... R - 1.
    void GetNormal(int x, int y, TVec3* out) const;
    // The blended normal at a point; (0, 1, 0) off the terrain.
    TVec3 CalcNormal(float x, float z) const;
    void SetHeightData(const std::uint16_t* samples);
    // Every normalised height times f, plus d; a × random(0, b) + (1 - a) × h.
    void Scalet(float f);
    void Translatet(float d);
    void AddNoise(float amount, float range);
    void Smooth(int passes, void (*progress)(float) = nullptr);
    // Sample (i, j) from the image (rows top-down), its first channel / 255.
    void SetHeightmap(const TPixmap& pixmap, void (*progress)(float) = nullptr);
    std::uint16_t* Samples() const { return samples_; }
    // R × R tile bytes, row-major: 255 visible, 0 hidden.
    const std::uint8_t* TileBytes() const { return tiles_; }

    // --- Sectors.
    // The sectors that hold sample (x, y): 1, 2 or 4.
    int GetSectorAtPoints(int x, int y, TSector** out);
    int VertexIsSeam(int x, int y);
    void UpdateSectorAABBs();
    TSector& Sector(int i, int j) { return sector[static_cast<size_t>(j) * sectors + i]; }

    // --- Height-map files.
    // "raw" and "r16": exactly 2·R·R bytes; any other extension an image.
    int LoadHeightmap(const std::string& path);
    // Only "raw": R × R little-endian samples row by row.
    int SaveHeightmap(const std::string& path, int quality = 0);
    // The file must be exactly `size` bytes; otherwise the size notification.
    static int LoadRaw(const std::string& source, void* buffer, std::int64_t size);
    static int SaveRaw(const std::string& target, const void* buffer, std::int64_t size);

    // --- Alpha map: R × R RGBA bytes, texel (x, y) at row y, column x;
    // layers 1 ... 4 own channels R, G, B, A.
    void SetAlpha(int x, int y, float weight, int layer);
    float GetAlpha(int x, int y, int layer) const;
    void SetAlphaData(const std::uint8_t* rgba);
    int GetLayerAlphaData(int layer, std::uint8_t* out) const;
    int SetLayerAlphaData(int layer, const std::uint8_t* in);
    void ShiftAlphaChannelsLeft(int layer);
    const std::vector<std::uint8_t>& AlphaBytes() const { return alpha_; }
    // Marks texels for the alpha texture; every edit above calls it.
    void UpdateAlphamap(int x, int y, int w, int h);

    // --- Hidden tiles. Tile (x, y) starts at sample (x, y).
    void SetTileVisibility(int x, int y, int visible, int update = 1);
    int GetTileVisibility(int x, int y) const;
    int GetVisibilityAtPoint(float x, float z) const;
    // Whether the drawing needs a visibility map: any tile is hidden.
    bool HasVisibilityMap() const { return counthiddentiles > 0; }
    // Sweeps and pair tests see hidden triangles: a point over a hidden tile
    // is no ground.
    bool SolidAt(const TVec3& worldpoint) const override;
    // --- Vegetation layers 0 ... 31 (others ignored, getters give 0). The
    // setters write the field only: a new viewrange leaves the cached view
    // distances alone (see TQuadTree::SetLayerViewDistance).
    bool SetVegetationModel(const std::string& path, int layer);
    float GetVegetationDensity(int layer) const;
    void SetVegetationDensity(int layer, float density);
    float GetVegetationRandomScale(int layer) const;
    void SetVegetationRandomScale(int layer, float scale);
    float GetVegetationRandomTilt(int layer) const;
    void SetVegetationRandomTilt(int layer, float tilt);
    int GetVegetationRandomRotation(int layer) const;
    void SetVegetationRandomRotation(int layer, int mode);
    int GetVegetationAlignToTerrain(int layer) const;
    void SetVegetationAlignToTerrain(int layer, int mode);
    float GetVegetationLODDistance(int layer) const;
    void SetVegetationLODDistance(int layer, float distance);
    float GetVegetationViewRange(int layer) const;
    void SetVegetationViewRange(int layer, float range);
    int GetVegetationCastShadows(int layer) const;

    // --- Picking: the height field's surface, holes left open, then the
    // vegetation's instances; the box spans the whole grid and the full
    // height range.
    using TBody::RayCast;
    bool RayCast(TPickQuery& query) override;
    void UpdateLocalAABB() override;

    // --- What the GPU copies have not seen yet, cut to the terrain
    // (x = y = -1 marks everything). The drawing uploads and clears them.
    void UpdateHeightmap(int x, int y, int w, int h);
    void UpdateVisibilityTexture(int x, int y, int w, int h);
    void UpdateNormals(int x, int y, int w, int h);
    TGridRect dirtyheights, dirtytiles, dirtynormals;
    TGridRect dirtyalpha;

    // The world point's sample position.
    TGridPoint Grid(float x, float z) const;
    // Lays the terrain out anew for the new spacing: size, sectors, their
    // boxes and the height field's scale. Ignored unless positive and finite.
    void SetMetersPerTile(float m);

    // --- Fields.
    Ref<TTexture> basetexture;
    float LODDistance = 150;
    int resolution = 0;
    float size = 0;
    std::vector<TSector> sector;
    int sectors = 0;
    int detaillevels = 5;
    int sectorresolution = kSectorResolution;
    float sectorsize = 0;
    int geometryscale = 1;
    float meterspertile = 1;
    std::array<TLayer, MaxLayers> layer;
    int counthiddentiles = 0;
    TLink<TEntity> terrainlink; // in world->terrains
    // The vegetation: made with the terrain, freed with it.
    std::unique_ptr<TQuadTree> quadtree;

  private:
    explicit TTerrain(int resolution);
    void Initialize();
    // size, sectorsize and the sectors' offsets and centres from
    // meterspertile.
    void Layout();
    // Sample (x, y), unchecked.
    std::uint16_t& At(int x, int y) const {
        return samples_[static_cast<size_t>(y) * resolution + x];
    }
    // The Y scale and the cell sizes of the terrain's space.
    float Altitude() const { return scale.y; }
    void WidenSectors(int x, int y, float worldheight);
    void AllChanged();
    void ForEachHeight(float (*fn)(float h, float a, float b), float a, float b);
    // The height field's part of RayCast.
    bool PickSurface(TPickQuery& query);

    std::uint16_t* samples_ = nullptr;
    std::uint8_t* tiles_ = nullptr;
    std::vector<std::uint8_t> alpha_;
};

// Merges a changed rectangle into a pending one.
void AddGridRect(TGridRect& pending, const TGridRect& change);

// The global level-of-detail bias of every terrain.
float& TerrainLODBias();

} // namespace vantor
