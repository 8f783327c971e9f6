#include "scene_seams.h"

#include "app.h"
#include "globals.h"
#include "renderer.h"
#include "scene.h"

#include "vantor.h"

using namespace vantor;

namespace tamblor {

void CreateSun() {
    Sun = CreateDirectionalLight(nullptr);
    PositionEntity(Sun, Vec3(0, 100, 100), 0);
    RotateEntity(Sun, Vec3(45, 225, 45), 0);
    SetShadowmapSize(Sun, 4096);
    SetShadowSoftness(Sun, 4.0f);
}

void RenderLightsSeam() {
    RenderLights(SceneBuffer);
}

} // namespace tamblor
