// fbx2gmf <path>: converts a model into <path without extension>.gmf beside
// it and prints what it converted. A file it cannot convert gives one line
// on standard error, no GMF file and exit status 1.
#include "gmf_scene.h"
#include "material_files.h"
#include "scene_reader.h"

#include <cstdio>
#include <filesystem>

namespace {

// Newlines become spaces and trailing spaces are trimmed, so every failure is exactly one line;
// the return value is the exit status.
int Fail(const std::string& path, std::string reason) {
    for (char& c : reason)
        if (c == '\n' || c == '\r') c = ' ';
    while (!reason.empty() && reason.back() == ' ')
        reason.pop_back();
    std::fprintf(stderr, "fbx2gmf: cannot convert \"%s\": %s\n", path.c_str(), reason.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    // A wrong argument count exits with 2, which is different from a failed conversion (1).
    if (argc != 2) {
        std::fprintf(stderr, "usage: fbx2gmf <model file>\n");
        return 2;
    }
    const std::string path = argv[1];
    std::error_code ec;
    // The error_code overload makes a failed status check count as a missing file instead of
    // throwing.
    if (!std::filesystem::is_regular_file(path, ec)) return Fail(path, "no such file");
    Assimp::Importer importer;
    std::string error;
    const aiScene* scene = fbx2gmf::ReadScene(importer, path, &error);
    if (!scene) return Fail(path, error);
    // The names are computed once, so BuildGmf and WriteMissingMaterials agree on each material's
    // file.
    const std::vector<std::string> names = fbx2gmf::MaterialFileNames(*scene);
    fbx2gmf::TConversion c;
    if (!fbx2gmf::BuildGmf(*scene, names, &c, &error)) return Fail(path, error);
    // Keys alone are worth a file: LoadAnimation reads them from a GMF.
    if (c.surfaces == 0 && c.clips.empty()) return Fail(path, "no triangles in the file");

    // "models/hero.fbx" becomes "models/hero.gmf".
    const std::filesystem::path gmf = std::filesystem::path(path).replace_extension(".gmf");
    if (!vantor::SaveGMF(c.root, gmf.string())) {
        // A partly written file is removed, so a failure leaves no GMF.
        std::filesystem::remove(gmf, ec);
        return Fail(path,
                    "\"" + gmf.string() + "\" cannot be written, or the model does not fit it");
    }
    // The .mat files go beside the model; a negative count only prints a warning, and the exit
    // status stays 0.
    const int mats = fbx2gmf::WriteMissingMaterials(
        *scene, names, c.materials, std::filesystem::path(path).parent_path().string());
    if (mats < 0) std::fprintf(stderr, "fbx2gmf: a material file could not be written\n");
    std::printf("fbx2gmf: %s: %d entities, %d surfaces, %d vertices, %d triangles, %d bones, "
                "%u materials (%d .mat written), %zu animations on %d frames at %g per second\n",
                gmf.string().c_str(), c.entities, c.surfaces, c.vertices, c.triangles, c.bones,
                scene->mNumMaterials, mats < 0 ? 0 : mats, c.clips.size(), c.frames,
                fbx2gmf::kFramesPerSecond);
    // The last frame is inclusive: start 10 with 5 frames prints "frames 10 to 14".
    for (const fbx2gmf::TClip& clip : c.clips)
        std::printf("fbx2gmf: animation \"%s\": frames %d to %d\n", clip.name.c_str(), clip.start,
                    clip.start + clip.frames - 1);
    return 0;
}
