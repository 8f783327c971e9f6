#include "scene_seams.h"

#include "app.h"
#include "globals.h"
#include "renderer.h"
#include "scene.h"

#include "vantor.h"

using namespace vantor;

namespace tamblor {

void CreateSun() {
    // Sun = CreateDirectionalLight(null); PositionEntity(Sun, Vec3(0, 100, 100), 0);
    // RotateEntity(Sun, Vec3(45, 225, 45), 0); SetShadowmapSize(Sun, 4096);
    // SetShadowSoftness(Sun, 4.0).
}

void RenderLightsSeam() {
    // RenderLights(SceneBuffer): ambient, directional and light-volume passes.
    CopyBuffer(SceneBuffer, LightBuffer, BUFFER_COLOR0);
}

} // namespace tamblor
