/*
 * Turns a scene's materials into .mat text files. MaterialFileNames gives each material a name
 * that is safe as a file name and unique in the scene. WriteMissingMaterials then writes a file
 * for each used material whose file is absent from the folder, with the text MatText builds from
 * its diffuse and normal textures and its diffuse colour. The names vector is read by material
 * index, so it must come from MaterialFileNames on the same scene. Existing .mat files are never
 * overwritten.
 */
#include "material_files.h"

#include <assimp/material.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

namespace fbx2gmf {

namespace {

// Every byte other than a letter, digit, '-', '_' or '.' becomes '_', so "Wood Floor/1" gives
// "Wood_Floor_1". The cast to unsigned char keeps isalnum defined for bytes above 127.
std::string SafeName(std::string name) {
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.')
            c = '_';
    return name;
}

// The texture's path as the .mat names it: relative paths stay (they are
// found from the .mat's folder), absolute ones and embedded ones ("*0")
// give only their file name.
std::string TexturePath(const aiMaterial& m, aiTextureType type) {
    aiString path;
    if (m.GetTextureCount(type) == 0 || m.GetTexture(type, 0, &path) != AI_SUCCESS) return {};
    std::string p = path.C_Str();
    // Backslashes become slashes first, so filename() below splits Windows paths on every
    // platform.
    for (char& c : p)
        if (c == '\\') c = '/';
    if (p.empty() || p[0] == '*') return {};
    // A leading slash or any colon marks the path as absolute: "C:/tex/a.png" keeps only "a.png".
    if (p[0] == '/' || p.find(':') != std::string::npos)
        p = std::filesystem::path(p).filename().string();
    return p;
}

std::string MatText(const aiMaterial& m, bool skinned) {
    const std::string diffuse = TexturePath(m, aiTextureType_DIFFUSE);
    std::string normal = TexturePath(m, aiTextureType_NORMALS);
    // OBJ files give their normal maps as bump maps.
    if (normal.empty()) normal = TexturePath(m, aiTextureType_HEIGHT);
    std::string text = "// Written by fbx2gmf\n";
    if (!diffuse.empty()) text += "texture0=\"" + diffuse + "\"\n";
    // A normal map is written only beside a diffuse one, because without a diffuse texture the
    // plain "mesh" shaders are chosen.
    if (!diffuse.empty() && !normal.empty()) text += "texture1=\"" + normal + "\"\n";
    const char* look = diffuse.empty()  ? "mesh"
                       : normal.empty() ? "mesh_diffuse"
                                        : "mesh_diffuse_bumpmap";
    // When skinned with no diffuse texture, the vertex shader is "mesh_diffuse_skin", not
    // "mesh_skin". A skinned material with both maps gets "mesh_diffuse_bumpmap_skin.vert" with
    // "mesh_diffuse_bumpmap.frag".
    const std::string vertex = skinned
                                   ? std::string(diffuse.empty() ? "mesh_diffuse" : look) + "_skin"
                                   : std::string(look);
    const std::string fragment = diffuse.empty() ? "mesh" : look;
    text += "shader=\"abstract::" + vertex + ".vert\",\"abstract::" + fragment + ".frag\"\n";
    text += std::string("shadowshader=\"abstract::") +
            (skinned ? "mesh_shadow_skin" : "mesh_shadow") + ".vert\"\n";
    aiColor4D colour(1, 1, 1, 1);
    // The color line appears only when the material has a diffuse colour. %g writes 1 as "1" and
    // 0.5 as "0.5".
    if (m.Get(AI_MATKEY_COLOR_DIFFUSE, colour) == AI_SUCCESS) {
        char line[96];
        std::snprintf(line, sizeof line, "color=%g,%g,%g,%g\n", colour.r, colour.g, colour.b,
                      colour.a);
        text += line;
    }
    return text;
}

} // namespace

std::vector<std::string> MaterialFileNames(const aiScene& scene) {
    std::vector<std::string> names;
    std::set<std::string> taken;
    for (unsigned i = 0; i < scene.mNumMaterials; ++i) {
        aiString name;
        // A material without a name leaves name empty, and the name falls back to "material".
        scene.mMaterials[i]->Get(AI_MATKEY_NAME, name);
        std::string base = SafeName(name.C_Str());
        if (base.empty()) base = "material";
        std::string unique = base;
        // Three materials named "Metal" become Metal, Metal_2 and Metal_3. A later one really
        // named "Metal_2" then becomes "Metal_2_2".
        for (int n = 2; !taken.insert(unique).second; ++n)
            unique = base + "_" + std::to_string(n);
        names.push_back(unique + ".mat");
    }
    return names;
}

int WriteMissingMaterials(const aiScene& scene, const std::vector<std::string>& names,
                          const std::vector<TMaterialUse>& use, const std::string& folder) {
    int written = 0;
    // Both counts bound the loop, so materials past the end of use are never written.
    for (unsigned i = 0; i < scene.mNumMaterials && i < use.size(); ++i) {
        if (use[i] == MATERIAL_UNUSED) continue;
        const std::filesystem::path path = std::filesystem::path(folder) / names[i];
        std::error_code ec;
        // If the existence check itself fails, it reports false and the file is written anyway.
        if (std::filesystem::exists(path, ec)) continue;
        std::ofstream out(path, std::ios::binary);
        out << MatText(*scene.mMaterials[i], use[i] == MATERIAL_SKINNED);
        // A failed open or write shows up as a failed flush and returns -1 at once. Files written
        // before it stay.
        if (!out.flush()) return -1;
        ++written;
    }
    return written;
}

} // namespace fbx2gmf
