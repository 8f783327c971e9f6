// The vegetation set: "Models/Vegetation/" grass, bush and tree, each with
// three levels of detail ("treelod1.gmf" ...), its materials and a key file
// holding the layer settings a scene gives it.
#include "generators.h"
#include "level_material.h"
#include "procedural_texture.h"
#include "vegetation_shapes.h"

#include "assets/gmf_writer.h"

#include <fstream>

namespace datagen {

namespace {

using vantor::TVec3;

const char* const kBumpShader =
    "abstract::mesh_diffuse_bumpmap.vert,abstract::mesh_diffuse_bumpmap_specular.frag";

// How one plant texture is painted: noise blends from dark to light and also gives the height used
// for the normal map.
struct TPlantMaterial {
    const char* name;
    const char* comment;
    TVec3 dark, light;
    float streaks; // 0 mottled (leaves), > 0 vertical streaks this many across
    bool twoSided;
};

const TPlantMaterial kMaterials[] = {
    {"grass_blade",
     "Grass blades, seen from both sides.",
     {0.16f, 0.32f, 0.07f},
     {0.42f, 0.58f, 0.16f},
     6,
     true},
    {"foliage",
     "Leafy foliage of bushes and tree crowns.",
     {0.08f, 0.22f, 0.05f},
     {0.30f, 0.48f, 0.12f},
     0,
     false},
    {"bark", "Furrowed bark.", {0.20f, 0.13f, 0.08f}, {0.42f, 0.31f, 0.20f}, 10, false},
};

bool WriteMaterial(const TPlantMaterial& m, const std::filesystem::path& dir) {
    constexpr int size = 128;
    TProceduralImage image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const vantor::TVec2 uv = image.Uv(x, y);
            // Streaked noise changes `streaks` times across u but only twice along v, so its
            // features stretch vertically; the mottled noise uses the same frequency on both axes.
            const float n = m.streaks > 0 ? TileFbm(uv.x * m.streaks, uv.y * 2, 32, 3, 91)
                                          : TileFbm(uv.x * 16, uv.y * 16, 16, 4, 92);
            TTexel& t = image.At(x, y);
            t.color = m.dark.Blend(m.light, n);
            // Bright parts of the noise stand higher, so the normal map follows the colour
            // pattern.
            t.height = n * 3;
            t.specular = 0.1f;
        }
    const std::string diffuse = std::string(m.name) + "_diffuse.dds";
    const std::string normal = std::string(m.name) + "_normal.dds";
    if (!image.Save((dir / diffuse).string(), (dir / normal).string(), 0.5f)) return false;
    TMatKeys keys = {{"texture0", diffuse},
                     {"texture1", normal},
                     {"shader", kBumpShader},
                     {"specular", "0.1"},
                     {"gloss", "0.2"}};
    // Only two-sided materials (here the grass blades) turn culling off.
    if (m.twoSided) keys.push_back({"cullface", "0"});
    return WriteMaterialFile(dir / (std::string(m.name) + ".mat"), m.comment, keys);
}

// One surface of a plant: a material name and the function that builds its mesh for a level of
// detail.
struct TPlantPart {
    const char* material;
    TShapeMesh (*shape)(int level);
};

struct TPlant {
    const char* name;
    std::vector<TPlantPart> parts;
    // Layer settings for whoever plants it: key, value.
    std::vector<std::pair<const char*, const char*>> keys;
};

// Each level becomes one GMF with one surface per part, in part order: "tree.gmf", then
// "treelod1.gmf" and "treelod2.gmf". The key file follows.
bool WritePlant(const TPlant& plant, const std::filesystem::path& dir) {
    for (int level = 0; level < kVegetationLevels; ++level) {
        vantor::TGmfEntity mesh;
        mesh.kind = vantor::GMF_MESH;
        mesh.properties = {{"name", plant.name}};
        for (const TPlantPart& part : plant.parts) {
            vantor::TGmfSurface surface;
            TShapeMesh shape = part.shape(level);
            // Without skins, ToGmf leaves the bone arrays out.
            shape.skins.clear(); // rigid plants: instanced drawing
            // A part with more vertices than 16-bit indices can reach stops the whole plant.
            if (!shape.ToGmf(part.material, &surface)) return false;
            mesh.surfaces.push_back(std::move(surface));
        }
        const std::string file =
            std::string(plant.name) + (level ? "lod" + std::to_string(level) : "") + ".gmf";
        if (!vantor::SaveGMF(mesh, (dir / file).string())) return false;
    }
    // Each pair is written as a line such as lodDistance = "12".
    std::ofstream ini(dir / (std::string(plant.name) + ".ini"));
    for (const auto& [key, value] : plant.keys)
        ini << key << " = \"" << value << "\"\n";
    // The stream is false if opening it or any write failed.
    return bool(ini);
}

} // namespace

bool WriteVegetation(const std::filesystem::path& root) {
    const std::filesystem::path dir = root / "Models" / "Vegetation";
    std::filesystem::create_directories(dir);
    // Materials come first and go into the same folder as the models whose surfaces name them.
    for (const TPlantMaterial& m : kMaterials)
        if (!WriteMaterial(m, dir)) return false;
    // Part order decides surface order: the tree has bark as its first surface and foliage as its
    // second.
    const TPlant plants[] = {
        {"grass",
         {{"grass_blade", GrassTuft}},
         {{"lodDistance", "12"},
          {"viewrange", "60"},
          {"usebillboards", "0"},
          {"collisiontype", "0"},
          {"castshadows", "0"},
          {"density", "2"},
          {"randomscale", "0.3"}}},
        {"bush",
         {{"foliage", Bush}},
         {{"lodDistance", "30"},
          {"viewrange", "250"},
          {"usebillboards", "1"},
          {"collisiontype", "0"},
          {"castshadows", "1"},
          {"density", "9"},
          {"randomscale", "0.3"}}},
        {"tree",
         {{"bark", TreeTrunk}, {"foliage", TreeCrown}},
         {{"lodDistance", "40"},
          {"viewrange", "900"},
          {"usebillboards", "1"},
          {"collisiontype", "1"},
          {"castshadows", "1"},
          {"density", "14"},
          {"randomscale", "0.25"}}},
    };
    // The first failure stops the run; files already written stay.
    for (const TPlant& plant : plants)
        if (!WritePlant(plant, dir)) return false;
    return true;
}

} // namespace datagen
