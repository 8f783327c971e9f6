/*
 * Writes one material text file per look, naming the look's colour texture and its "_n" normal
 * map, the skinned bump-mapped shaders, and the look's specular, gloss and bump scale. It then
 * writes the eyelid material, which has one texture, no bump map and fixed shading values. Files
 * are written in order, and the first failed write stops the rest and returns false; files already
 * written stay on disk.
 */
#include "character_materials.h"

#include <fstream>

namespace datagen {

namespace {

bool WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    // flush returns the stream, which tests false if the file could not be opened or written, for
    // example when the directory is missing.
    return bool(file.flush());
}

} // namespace

bool WriteCharacterMaterials(const std::filesystem::path& dir) {
    struct TLook {
        const char* name;
        float specular, gloss, bumpscale;
    };
    const TLook looks[] = {
        {"orbiton_skin", 0.5f, 0.45f, 0.6f},
        {"orbiton_suit", 0.25f, 0.2f, 1.0f},
        {"orbiton_trim", 0.9f, 0.7f, 0.8f},
    };
    for (const TLook& l : looks) {
        const std::string n = l.name;
        // std::to_string prints each float with six decimals, so a gloss of 0.45f is written as
        // "0.450000".
        const std::string text = "texture0=\"" + n + ".dds\"\n" + "texture1=\"" + n + "_n.dds\"\n" +
                                 "shader=\"abstract::mesh_diffuse_bumpmap_skin.vert\","
                                 "\"abstract::mesh_diffuse_bumpmap_specular.frag\"\n"
                                 "shadowshader=\"abstract::mesh_shadow_skin.vert\"\n" +
                                 "specular=" + std::to_string(l.specular) + "\n" +
                                 "gloss=" + std::to_string(l.gloss) + "\n" +
                                 "bumpscale=" + std::to_string(l.bumpscale) + "\n";
        if (!WriteText(dir / (n + ".mat"), text)) return false;
    }
    // The demo swaps the eyelid's texture to blink; until then it looks open.
    return WriteText(dir / "EyeLid.mat",
                     "texture0=\"EyeLid_0.dds\"\n"
                     "shader=\"abstract::mesh_diffuse_skin.vert\",\"abstract::mesh_diffuse.frag\"\n"
                     "shadowshader=\"abstract::mesh_shadow_skin.vert\"\n"
                     "specular=0.6\ngloss=0.6\n");
}

} // namespace datagen
