// The sky: "Textures/Skybox.mat" and its cube map.
#include "generators.h"
#include "level_material.h"
#include "sky_paint.h"

namespace datagen {

namespace {

constexpr int kFaceSize = 512;

} // namespace

bool WriteSkyBox(const std::filesystem::path& root) {
    const std::filesystem::path dir = root / "Textures";
    std::filesystem::create_directories(dir);
    if (!SaveCubeDDS(PaintSkyFaces(kFaceSize), (dir / "Skybox.dds").string())) return false;
    // Seen from inside the cube around the sky camera; no light reaches it,
    // and it leaves no depth, so the lighting pass takes it as background.
    return WriteMaterialFile(dir / "Skybox.mat", "The sky: a cube map around the viewer.",
                             {{"texture0", "Skybox.dds"},
                              {"shader", "abstract::skybox.vert,abstract::skybox.frag"},
                              {"lighting", "0"},
                              {"castshadows", "0"},
                              {"depthmask", "0"}});
}

} // namespace datagen
