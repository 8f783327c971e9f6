/*
 * Builds a terrain entity from a scene file's terrain block. The terrain is created at the block's
 * resolution, put under the scene root and scaled, then the heightmap, base texture, layer
 * settings, alpha map, hidden tiles and vegetation are loaded in that order, with scene.step()
 * between stages. Side files are named by adding a suffix to scene.base: "_height.raw",
 * "_alpha.dds", ".vis" and "_vegetationN.dat". A part that fails to load is logged and skipped,
 * and the build goes on.
 */
#include "assets/shared_asset.h"
#include "math/text.h"
#include "platform/filesystem.h"
#include "platform/notify.h"
#include "runtime/error.h"
#include "runtime/log.h"
#include "scene/entity_api.h"
#include "scene/world.h"
#include "scenefile/scene_builders.h"
#include "scenefile/scene_text.h"
#include "terrain/terrain.h"
#include "terrain/terrain_alphamap.h"
#include "terrain/terrain_colormap.h"
#include "vegetation/quadtree.h"

namespace vantor {

namespace {

constexpr int kSceneVegetationModels = 32;
constexpr int kColorMapSize = 1024;

void Warn(const std::string& text, const std::string& value) {
    AppLog(text + "\"" + value + "\".", LOG_WARNING);
}

// A damaged file is just a texture that failed to load.
Ref<TTexture> TryLoadTexture(const std::string& path, int flags = 0) {
    try {
        return LoadTexture(path, flags);
    } catch (const TRuntimeError&) {
        return nullptr;
    }
}

// Four numbers, or false when the value has fewer parts.
bool FourNumbers(const TSceneBlock& block, const std::string& name, float out[4]) {
    // "1,0.5,0.5,1" fills out with 1, 0.5, 0.5 and 1; parts past the fourth are ignored, and a
    // part with no leading number gives 0.
    const std::vector<std::string> parts = SplitText(block.Value(name), ',');
    if (parts.size() < 4) return false;
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<float>(LeadingNumber(parts[i]));
    return true;
}

// Every key carries the layer index: layer 2 reads texture2, bumpmap2, textureblend2 and so on. An
// absent numeric key reads as "" and so sets 0, overwriting what the layer held.
void LoadLayer(TTerrain& terrain, const TSceneBlock& block, int i) {
    TLayer& layer = terrain.layer[i];
    const std::string n = std::to_string(i);
    const char* textures[] = {"texture", "bumpmap"};
    for (int slot = 0; slot < 2; ++slot) {
        const std::string value = block.Value(textures[slot] + n);
        if (value.empty()) continue;
        layer.texture[slot] = TryLoadTexture("abstract::" + StripDir(value));
        if (!layer.texture[slot]) Warn("Failed to load texture ", value);
    }
    layer.blend = float(LeadingNumber(block.Value("textureblend" + n)));
    layer.verticalMapping = LeadingInteger(block.Value("triplanarmapping" + n));
    layer.scale = float(LeadingNumber(block.Value("texturescale" + n)));
    layer.rotation = float(LeadingNumber(block.Value("texturerotation" + n)));
    float c[4];
    if (FourNumbers(block, "layercolor" + n, c)) layer.color = {c[0], c[1], c[2], c[3]};
    // Colour and constraints change only when all four numbers are present; constraints are min
    // height, max height, min slope, max slope.
    if (FourNumbers(block, "constraints" + n, c)) {
        layer.minheight = c[0], layer.maxheight = c[1];
        layer.minslope = c[2], layer.maxslope = c[3];
    }
}

// Level 0 of the image and its RGBA copy must both be resolution by resolution, and the pixel
// bytes must match AlphaBytes() in size; any mismatch warns and leaves the alpha data and colour
// map untouched.
void LoadAlphaMap(TTerrain& terrain, const std::string& file) {
    Ref<TTexture> alpha = TryLoadTexture(file);
    if (!alpha) return Warn("Failed to load alphamap ", file);
    const int r = terrain.resolution;
    if (alpha->Width(0) != r || alpha->Height(0) != r) return Warn("Wrong size alphamap ", file);
    Ref<TPixmap> rgba = TextureRGBA(*alpha);
    if (!rgba || rgba->width != r || rgba->height != r ||
        rgba->pixels.size() != terrain.AlphaBytes().size())
        return Warn("Failed to load alphamap ", file);
    terrain.SetAlphaData(rgba->pixels.data());
    GenerateColorMap(&terrain, kColorMapSize);
}

// The .vis file must hold exactly one byte per tile, resolution squared: 65536 bytes for
// resolution 256. A file of any other size is not read, only warned about.
void LoadHiddenTiles(TTerrain& terrain, const std::string& file) {
    Ref<TStream> stream = ReadStream(file);
    if (!stream) return Warn("Failed to load file ", file);
    const int r = terrain.resolution;
    const std::int64_t bytes = std::int64_t(r) * r;
    const std::string tiles = stream->Size() == bytes ? stream->ReadString(bytes) : std::string();
    stream->Close();
    if (std::int64_t(tiles.size()) != bytes) {
        AppLog("Visibility file is wrong size.", LOG_WARNING);
        return;
    }
    // Bytes are x-major: tile (x, y) is byte x * r + y, so tile (1, 0) is byte r.
    for (int x = 0; x < r; ++x)
        for (int y = 0; y < r; ++y)
            terrain.SetTileVisibility(x, y, static_cast<unsigned char>(tiles[size_t(x) * r + y]),
                                      0);
    terrain.UpdateVisibilityTexture(-1, -1, -1, -1);
}

// i walks the key numbers and k the quadtree layers; k grows only when a model is set, so keys 0
// and 3 fill layers 0 and 1. The loop ends after 32 keys or once k is no longer a valid layer.
void LoadVegetationLayers(TSceneContext& scene, TTerrain& terrain, const TSceneBlock& block) {
    if (!terrain.quadtree) return;
    TQuadTree& tree = *terrain.quadtree;
    int k = 0;
    for (int i = 0; i < kSceneVegetationModels && TQuadTree::ValidLayer(k); ++i) {
        const std::string n = std::to_string(i);
        const std::string value = block.Value("vegetationmodel" + n);
        if (value.empty()) continue;
        if (!terrain.SetVegetationModel("abstract::" + StripDir(value), k)) {
            Notify("Failed to set vegetation model \"" + value + "\".", 1);
            continue;
        }
        TVegetationLayer& layer = tree.layer[k];
        layer.castshadows = LeadingInteger(block.Value("vegetationcastshadows" + n));
        tree.SetLayerViewDistance(k, float(LeadingNumber(block.Value("vegetationviewrange" + n))));
        layer.lodDistance = float(LeadingNumber(block.Value("vegetationloddistance" + n)));
        layer.usebillboards = LeadingInteger(block.Value("vegetationbillboards" + n));
        // The instance file is named by the key number, not the layer: key 3 loaded into layer 1
        // reads "_vegetation3.dat". A missing file adds no instances and is not reported.
        LoadSceneVegetation(tree, scene.base + "_vegetation" + n + ".dat", k);
        tree.root->ClipInstances();
        tree.SetCollisionType(k, LeadingInteger(block.Value("vegetationcollisiontype" + n)));
        ++k;
        scene.step();
    }
}

} // namespace

void BuildSceneTerrain(TSceneContext& scene, const TSceneBlock& block) {
    const std::string* meters = block.Find("meterspertile");
    // The default of 1 applies only when the key is absent; a value with no leading number gives
    // 0.
    const float m = meters ? float(LeadingNumber(*meters)) : 1.0f;
    // keep holds the reference for the rest of the function and terrain only borrows it; a null
    // result ends the build with nothing added.
    Ref<TEntity> keep(TTerrain::Create(LeadingInteger(block.Value("resolution"))));
    auto* terrain = static_cast<TTerrain*>(keep.get());
    if (!terrain) return;
    const int r = terrain->resolution;
    terrain->SetParent(scene.root, 0);
    EntityType(terrain, 1, 0);
    // With m 2 and altitude 100 the scale is {2, 100, 2}.
    if (const std::string* altitude = block.Find("altitude"))
        terrain->SetScale({m, float(LeadingNumber(*altitude)), m});
    const std::string heights = scene.base + "_height.raw";
    if (!terrain->LoadHeightmap(heights)) Warn("Failed to load heightmap ", heights);
    scene.step();
    const std::string base = block.Value("basetexture");
    if (!base.empty())
        terrain->basetexture = TryLoadTexture("abstract::" + StripDir(base), LOAD_QUIET);
    for (int i = 0; i < TTerrain::MaxLayers; ++i)
        LoadLayer(*terrain, block, i);
    scene.step();
    // Resolution 1024 at 2 meters per tile gives a world size of 2048 on each axis.
    if (terrain->world) terrain->world->SetSize({m * r, m * r, m * r});
    LoadAlphaMap(*terrain, scene.base + "_alpha.dds");
    if (LeadingInteger(block.Value("hiddentiles")) > 0)
        LoadHiddenTiles(*terrain, scene.base + ".vis");
    scene.step();
    LoadVegetationLayers(scene, *terrain, block);
}

} // namespace vantor
