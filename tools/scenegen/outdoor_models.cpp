/*
 * Builds four rigid models from simple procedural shapes and writes each as a GMF file, with one
 * generated 64x64 texture and one material file per surface. Shapes come from Box, Column (a loft
 * up the Y axis), Rock and Moved. Colours come from small paint functions that map texture
 * coordinates to a colour through Shade. WriteModel writes each part's texture and material before
 * converting its mesh into a surface that names that material. WriteOutdoorModels writes the
 * models in turn and stops at the first failure.
 */
#include "outdoor_models.h"

#include "level_material.h"
#include "procedural_texture.h"
#include "shape_loft.h"
#include "vantor.h"

#include <cmath>
#include <functional>

namespace scenegen {

using datagen::TLoftOptions;
using datagen::TLoftSection;
using datagen::TShapeMesh;
using vantor::TVec2;
using vantor::TVec3;

namespace {

// A box from (-w, 0, -d) to (w, h, d), each face textured whole.
TShapeMesh Box(float w, float h, float d) {
    TShapeMesh mesh;
    // Corners 0 to 3 are the back face at z = -d and 4 to 7 the front, each listed bottom-left,
    // bottom-right, top-right, top-left.
    const TVec3 c[8] = {{-w, 0, -d}, {w, 0, -d}, {w, h, -d}, {-w, h, -d},
                        {-w, 0, d},  {w, 0, d},  {w, h, d},  {-w, h, d}};
    // Each face gets four vertices of its own, so it can carry its own UVs and normal.
    const int faces[6][4] = {{4, 5, 6, 7}, {1, 0, 3, 2}, {5, 1, 2, 6},
                             {0, 4, 7, 3}, {7, 6, 2, 3}, {0, 1, 5, 4}};
    for (const auto& f : faces) {
        // v runs from 1 at the first two corners to 0 at the last two, so the texture covers each
        // face once.
        const int a = mesh.AddVertex(c[f[0]], {0, 1});
        const int b = mesh.AddVertex(c[f[1]], {1, 1});
        const int e = mesh.AddVertex(c[f[2]], {1, 0});
        const int g = mesh.AddVertex(c[f[3]], {0, 0});
        // The triangles a-b-e and a-e-g split the quad along its diagonal.
        mesh.AddTriangle(a, b, e);
        mesh.AddTriangle(a, e, g);
    }
    mesh.ComputeNormals();
    mesh.ComputeTangents();
    return mesh;
}

// A round tube up the Y axis through (height, radius) pairs.
TShapeMesh Column(const std::vector<std::pair<float, float>>& rings, int sides, bool capEnd) {
    std::vector<TLoftSection> sections;
    // One section per pair, centred on the Y axis at height y, with both radii set to r.
    for (const auto& [y, r] : rings)
        sections.push_back({{0, y, 0}, r, r, 2, y});
    TLoftOptions options;
    options.sides = sides;
    options.capStart = true;
    // capStart is always set; the tree's leaf cone leaves its end open, since it narrows to a
    // radius of 0.05.
    options.capEnd = capEnd;
    options.reference = {0, 0, -1};
    return datagen::Loft(sections, options);
}

// Takes the mesh by value and shifts every position; a translation leaves normals and tangents
// unchanged.
TShapeMesh Moved(TShapeMesh mesh, const TVec3& by) {
    for (TVec3& p : mesh.positions)
        p = p.Plus(by);
    return mesh;
}

using TPaint = std::function<TVec3(float u, float v)>;

// Fills a 64x64 image by calling paint with each pixel's UV, then saves it to path.
bool WriteTexture(const std::filesystem::path& path, const TPaint& paint) {
    datagen::TProceduralImage image(64, 64);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const TVec2 uv = image.Uv(x, y);
            image.At(x, y).color = paint(uv.x, uv.y);
        }
    return image.Save(path.string(), "", 0);
}

// Linear blend from a at t = 0 to b at t = 1; clamping t first keeps noise outside [0, 1] from
// overshooting both colours, and t = 0.5 gives their average.
TVec3 Shade(const TVec3& a, const TVec3& b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    return a.Scale(1 - t).Plus(b.Scale(t));
}

// One model: its surfaces, each with a material of its own texture.
struct TPart {
    const char* material;
    TShapeMesh mesh;
    TPaint paint;
};

// Texture and material files are named after part.material, so parts with the same name would
// overwrite each other's files. Any failed write or conversion returns false before SaveGMF.
bool WriteModel(const std::filesystem::path& folder, const std::string& name,
                const std::vector<TPart>& parts) {
    vantor::TGmfEntity root;
    for (const TPart& part : parts) {
        const std::string material = std::string(part.material) + ".mat";
        const std::string texture = std::string(part.material) + ".dds";
        if (!WriteTexture(folder / texture, part.paint) ||
            !datagen::WriteMaterialFile(folder / material, "Generated for the outdoor scene.",
                                        {{"texture0", texture}}))
            return false;
        vantor::TGmfSurface surface;
        if (!part.mesh.ToGmf(material, &surface)) return false;
        // Rigid models: bone arrays would make the surface a skinned one.
        std::erase_if(surface.arrays, [](const vantor::TGmfVertexArray& a) { return a.kind >= 7; });
        root.surfaces.push_back(surface);
    }
    return vantor::SaveGMF(root, (folder / name).string());
}

TVec3 Planks(float u, float v) {
    const float grain = datagen::TileFbm(u * 4, v * 32, 4, 3, 7);
    // v * 4 gives four boards along v, and a board darkens to 0.6 where its fraction lies within
    // 0.04 of an edge. For example, v = 0.255 gives fraction 0.02, and |0.02 - 0.5| = 0.48 > 0.46.
    const float seam = std::fabs(std::fmod(v * 4, 1.f) - 0.5f) > 0.46f ? 0.6f : 1;
    return Shade({0.45f, 0.3f, 0.14f}, {0.7f, 0.52f, 0.28f}, grain).Scale(seam);
}

TVec3 Stone(float u, float v) {
    return Shade({0.35f, 0.34f, 0.33f}, {0.62f, 0.6f, 0.57f},
                 datagen::TileFbm(u * 8, v * 8, 8, 4, 9));
}

TVec3 Bark(float u, float v) {
    return Shade({0.22f, 0.14f, 0.07f}, {0.4f, 0.28f, 0.16f},
                 datagen::TileNoise(u * 16, v * 4, 16, 3));
}

TVec3 Leaves(float u, float v) {
    return Shade({0.07f, 0.25f, 0.06f}, {0.22f, 0.5f, 0.14f},
                 datagen::TileFbm(u * 8, v * 8, 8, 3, 5));
}

TVec3 Metal(float u, float v) {
    return Shade({0.15f, 0.16f, 0.18f}, {0.3f, 0.31f, 0.33f},
                 datagen::TileNoise(u * 4, v * 32, 4, 2));
}

// A constant warm colour for the lamp head that ignores the UV.
TVec3 Glow(float, float) {
    return {1, 0.92f, 0.7f};
}

// A squashed sphere loft: each section's depth and centre height are scaled by 0.8, and its power
// is set to 2.6.
TShapeMesh Rock() {
    std::vector<TLoftSection> sections = datagen::SphereSections({0, 0.35f, 0}, 0.6f, {0, 1, 0}, 8);
    for (TLoftSection& s : sections)
        s.depth *= 0.8f, s.power = 2.6f, s.centre.y *= 0.8f;
    TLoftOptions options;
    options.sides = 10;
    return datagen::Loft(sections, options);
}

} // namespace

bool WriteOutdoorModels(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    // && stops at the first model that fails; the lamp and the tree each have two parts, so each
    // writes two materials and two textures.
    return WriteModel(folder, "crate.gmf", {{"crate", Box(0.5f, 1, 0.5f), Planks}}) &&
           WriteModel(folder, "rock.gmf", {{"rock", Rock(), Stone}}) &&
           WriteModel(folder, "lamp.gmf",
                      {{"lamp_pole", Column({{0, 0.08f}, {3, 0.05f}}, 8, true), Metal},
                       {"lamp_head", Moved(Box(0.18f, 0.3f, 0.18f), {0, 3, 0}), Glow}}) &&
           WriteModel(
               folder, "tree.gmf",
               {{"tree_bark", Column({{0, 0.25f}, {2.5f, 0.15f}}, 8, true), Bark},
                {"tree_leaves",
                 Column({{2, 1.6f}, {3.5f, 1.2f}, {5, 0.7f}, {6.5f, 0.05f}}, 10, false), Leaves}});
}

} // namespace scenegen
