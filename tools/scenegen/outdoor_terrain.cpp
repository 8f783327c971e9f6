/*
 * Builds the outdoor ground as an engine terrain, writes its data files, then frees it. Heights
 * come from OutdoorHeight sampled on a grid centred on the origin and stored as 16-bit fractions
 * of kOutdoorAltitude. PaintLayers derives the alpha map from the terrain's own normals and
 * heights, so it must run after SetHeightData. Vegetation is generated from tree.gmf, which must
 * already be in the folder. The result is the tree count, or -1 when creating the terrain, setting
 * the model or any write fails.
 */
#include "outdoor_terrain.h"

#include "procedural_texture.h"
#include "vantor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace scenegen {

using vantor::TVec3;

namespace {

constexpr int R = kOutdoorResolution;

float Sample(int i) {
    // Turns a grid index into a centred world coordinate: with R = 512, index 0 maps to -256 and
    // 511 to 255.
    return float(i - R / 2);
}

bool WriteLayerTexture(const std::filesystem::path& path, const TVec3& dark, const TVec3& light,
                       int period, unsigned seed) {
    // The noise coordinate spans 0 to period across the 128-pixel image, and the same period is
    // passed with it.
    datagen::TProceduralImage image(128, 128);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const float t =
                datagen::TileFbm(x * period / 128.f, y * period / 128.f, period, 4, seed);
            image.At(x, y).color = dark.Scale(1 - t).Plus(light.Scale(t));
        }
    return image.Save(path.string(), "", 0);
}

// Rock (red) on steep ground, sand (green) low down; grass under both.
void PaintLayers(vantor::TTerrain* terrain) {
    // Four bytes per texel, with blue and alpha left at zero.
    std::vector<std::uint8_t> alpha(size_t(R) * R * 4, 0);
    for (int y = 0; y < R; ++y)
        for (int x = 0; x < R; ++x) {
            const TVec3 n = vantor::TerrainNormal(terrain, Sample(x), Sample(y));
            const float h = vantor::TerrainHeight(terrain, x, y) * kOutdoorAltitude;
            std::uint8_t* texel = &alpha[(size_t(y) * R + x) * 4];
            // The edges are given high to low, so the rock weight grows as the normal's y falls
            // from 0.9 toward 0.8.
            texel[0] = std::uint8_t(255 * datagen::SmoothStep(0.9f, 0.8f, n.y));
            // In the same way, the sand weight grows as the height falls from 6 m toward 4 m.
            texel[1] = std::uint8_t(255 * datagen::SmoothStep(6, 4, h));
        }
    terrain->SetAlphaData(alpha.data());
}

} // namespace

float OutdoorHeight(float x, float z) {
    const float r = std::sqrt(x * x + z * z);
    // clearing is 0 within radius 30 and 1 beyond 70, so the centre is flat at 8 m and the hills
    // blend in between; from radius 120 a further rise of up to 14 m is added.
    const float clearing = datagen::SmoothStep(30, 70, r);
    const float hills = 10 + 6 * std::sin(x / 23) * std::cos(z / 29) + 4 * std::sin((x + z) / 17) +
                        14 * datagen::SmoothStep(120, 240, r);
    return 8 + clearing * (hills - 8);
}

int WriteOutdoorTerrain(const std::filesystem::path& folder, const std::string& base) {
    vantor::TTerrain* terrain = vantor::CreateTerrain(R);
    if (!terrain) return -1;
    // The Y scale matches the division by kOutdoorAltitude below; e.g. a height of 8 m is stored
    // as 8 / 60 * 65535, about 8738.
    vantor::ScaleEntity(terrain, {1, kOutdoorAltitude, 1});
    std::vector<std::uint16_t> samples(size_t(R) * R);
    for (int y = 0; y < R; ++y)
        for (int x = 0; x < R; ++x)
            samples[size_t(y) * R + x] = std::uint16_t(
                std::clamp(OutdoorHeight(Sample(x), Sample(y)) / kOutdoorAltitude, 0.f, 1.f) *
                65535);
    terrain->SetHeightData(samples.data());
    PaintLayers(terrain);
    // A small pit of hidden tiles at the clearing's edge.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            terrain->SetTileVisibility(R / 2 + 40 + x, R / 2 - 10 + y, 0);

    const std::string tree = (folder / "tree.gmf").string();
    if (!vantor::SetVegetationModel(terrain, tree, 0)) return -1;
    terrain->SetVegetationDensity(0, 9);
    terrain->SetVegetationRandomScale(0, 0.4f);
    // A minimum height of 9 keeps trees off the clearing, which is flat at 8 m.
    terrain->quadtree->layer[0].minheight = 9;
    terrain->quadtree->layer[0].maxslope = 30;
    vantor::GenerateVegetation(terrain, 0, 0);
    const int trees = vantor::CountVegetationInstances(terrain, 0);

    // One byte per tile, 1 when visible, laid out with x as the outer index.
    std::string tiles(size_t(R) * R, '\0');
    for (int x = 0; x < R; ++x)
        for (int y = 0; y < R; ++y)
            tiles[size_t(x) * R + y] = char(terrain->GetTileVisibility(x, y) ? 1 : 0);
    const std::string vis = base + ".vis";
    // && stops at the first failed write, and the terrain is freed either way before returning.
    const bool ok =
        vantor::SaveTerrainHeightmap(terrain, base + "_height.raw") &&
        vantor::SaveTerrainAlphamap(terrain, base + "_alpha.dds") &&
        vantor::SaveVegetation(terrain, base + "_vegetation0.dat", 0) &&
        [&] {
            vantor::Ref<vantor::TStream> out = vantor::WriteStream(vis);
            // The .vis write succeeds only when the stream opened and every byte was written.
            return out && out->Write(tiles.data(), std::int64_t(tiles.size())) ==
                              std::int64_t(tiles.size());
        }() &&
        WriteLayerTexture(folder / "grass.dds", {0.14f, 0.3f, 0.07f}, {0.34f, 0.55f, 0.16f}, 8,
                          1) &&
        WriteLayerTexture(folder / "cliff.dds", {0.3f, 0.29f, 0.28f}, {0.6f, 0.58f, 0.55f}, 4, 2) &&
        WriteLayerTexture(folder / "sand.dds", {0.68f, 0.6f, 0.4f}, {0.86f, 0.78f, 0.56f}, 16, 3);
    vantor::FreeEntity(terrain);
    return ok ? trees : -1;
}

} // namespace scenegen
