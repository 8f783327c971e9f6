// The level: "Levels/TempLevel/mesh.gmf" with its materials and textures.
#include "generators.h"
#include "level_courtyard.h"
#include "level_material.h"
#include "level_paint.h"

#include "assets/gmf_writer.h"

namespace datagen {

namespace {

// The specular amount per texel is the material's times the normal map's
// alpha.
const char* const kBumpShader =
    "abstract::mesh_diffuse_bumpmap.vert,abstract::mesh_diffuse_bumpmap_specular.frag";

// One row per level material: the function that paints its texture, the painted image's side in
// texels, and the specular and gloss strings copied unchanged into the ".mat" file.
struct TLevelMaterial {
    const char* name;
    const char* comment;
    TProceduralImage (*paint)(int size);
    int size;
    const char* specular;
    const char* gloss;
};

// Each name must match the material name a courtyard surface carries, since a surface refers to
// its material only by that name.
const TLevelMaterial kMaterials[] = {
    {"courtyard_floor", "Courtyard paving: limestone slabs.", PaintFloorTiles, 1024, "0.7", "0.45"},
    {"courtyard_wall", "Arcade and low walls: sandstone blocks.", PaintAshlarWall, 512, "0.4",
     "0.2"},
    {"courtyard_stone", "Columns, arches and mouldings: veined stone.", PaintSmoothStone, 512,
     "0.8", "0.6"},
    {"courtyard_grass", "The lawn around the courtyard.", PaintGrass, 512, "0.2", "0.1"},
    {"courtyard_rose", "A compass rose of coloured marble in the paving.", PaintCompassRose, 1024,
     "0.9", "0.6"},
};

// Paints the image once and saves its colour and normal maps as "<name>_diffuse.dds" and
// "<name>_normal.dds"; if that save fails, "<name>.mat" is not written. Otherwise the ".mat" lists
// both maps with the bump shader and the row's specular and gloss.
bool WriteMaterial(const TLevelMaterial& m, const std::filesystem::path& dir) {
    const std::string diffuse = std::string(m.name) + "_diffuse.dds";
    const std::string normal = std::string(m.name) + "_normal.dds";
    if (!m.paint(m.size).Save((dir / diffuse).string(), (dir / normal).string(), 0.5f))
        return false;
    return WriteMaterialFile(dir / (std::string(m.name) + ".mat"), m.comment,
                             {{"texture0", diffuse},
                              {"texture1", normal},
                              {"shader", kBumpShader},
                              {"specular", m.specular},
                              {"gloss", m.gloss}});
}

} // namespace

// Writes every material first and stops at the first failure, then converts each courtyard surface
// into one mesh entity saved as "mesh.gmf". A surface whose ToGmf fails, for example one with more
// vertices than 16-bit indices reach, aborts the whole level.
bool WriteLevel(const std::filesystem::path& root) {
    const std::filesystem::path dir = root / "Levels" / "TempLevel";
    std::filesystem::create_directories(dir);
    for (const TLevelMaterial& m : kMaterials)
        if (!WriteMaterial(m, dir)) return false;
    vantor::TGmfEntity level;
    level.kind = vantor::GMF_MESH;
    level.properties = {{"name", "TempLevel"}};
    for (const TLevelSurface& surface : BuildCourtyard()) {
        vantor::TGmfSurface gmf;
        if (!surface.ToGmf(&gmf)) return false;
        level.surfaces.push_back(std::move(gmf));
    }
    return vantor::SaveGMF(level, (dir / "mesh.gmf").string());
}

} // namespace datagen
