// The sky box's material, the level and the sun.

#include "scene_contents.h"

#include "character_globals.h"
#include "globals.h"

#include "vantor.h"

using namespace vantor;

namespace tamblor {

void PaintSkyBox(const std::string& materialpath) {
    Ref<TMaterial> material = LoadMaterial(materialpath, 0);
    // SkyBox must already exist, so this follows the sky box's creation.
    PaintEntity(SkyBox, material, 0);
}

void LoadLevel(const std::string& path) {
    // Level is shared through character_globals.h, and each call replaces it.
    Level = LoadMesh(path, nullptr, 0);
}

void CreateSun() {
    Sun = CreateDirectionalLight(nullptr);
    PositionEntity(Sun, Vec3(0, 100, 100), 0);
    RotateEntity(Sun, Vec3(45, 225, 45), 0);
    // Fixed placement and angles, so the sun is the same on every run.
    SetShadowmapSize(Sun, 4096);
    SetShadowSoftness(Sun, 4.0f);
}

} // namespace tamblor
