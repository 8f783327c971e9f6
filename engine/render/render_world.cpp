/*
 * Renders every eligible camera of the current world once per call and records timings and
 * counters on the world. RenderWorld first clears the statistics and times the octree update on
 * its own. It then stores the render mask, clears the counters and refreshes moved meshes. Next it
 * walks the world's cameras, updating model LODs and rendering each camera that is not a light,
 * has a non-zero projection mode and is not hidden. It ends by leaving GL in a 2D state sized to
 * the current buffer. The current camera is a file-level pointer shared through CurrentCamera and
 * SetCurrentCamera.
 */
#include "render/render_world.h"

#include "assets/model_api.h"

#include "platform/graphics.h"
#include "render/camera_render.h"
#include "render/light.h"
#include "render/shader.h"
#include "render/shader_environment.h"
#include "runtime/clock.h"
#include "scene/camera.h"
#include "scene/world.h"
#include "scene/world_api.h"

#include <GL/glew.h>

#include <chrono>

namespace vantor {

namespace {

// Not owned; only SetCurrentCamera writes it here, and nothing clears it when the camera goes
// away.
TCamera* currentCamera = nullptr;

// Fractional milliseconds, so sub-millisecond passes are not lost before the caller truncates.
float MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

void ZeroStatistics(TWorld& w) {
    w.stats_entitydrawtime = w.stats_entityculltime = w.stats_vegetationdrawtime = 0;
    w.stats_terraindrawtime = w.stats_meshdrawtime = w.stats_batchdrawtime = 0;
    w.stats_entitiesdrawn = w.stats_batchesdrawn = w.stats_lightsdrawn = 0;
}

void ZeroCounters(TWorld& w) {
    w.UpdatedGroups = w.BatchesDrawn = w.MeshesDrawn = w.groupsrendered = 0;
    w.BatchPassesDrawn = w.TerrainSectorsDrawn = w.LightsDrawn = w.ShadowsDrawn = 0;
    w.queriesperformed = 0;
}

// Resting state for 2D drawing into the current buffer.
void Rest2D() {
    if (!HasGLContext()) return;
    const TShaderEnvironment& env = ShaderEnvironment();
    // A zero buffer size means the display's size: with bufferwidth 0 on a 1280x720 display, the
    // viewport is 1280x720.
    const int w = env.bufferwidth ? env.bufferwidth : GraphicsWidth();
    const int h = env.bufferheight ? env.bufferheight : GraphicsHeight();
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glViewport(0, 0, w, h);
    // Top 0 and bottom h, so y grows downward in pixels, with one unit per pixel.
    glOrtho(0, w, h, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

} // namespace

int RenderMask(const TWorld* world) {
    // A null world, or one whose mask is still 0 because it was never rendered, gives the default
    // mask.
    return world && world->renderelements ? world->renderelements : kDefaultRenderMask;
}

TCamera* CurrentCamera() {
    return currentCamera;
}

void SetCurrentCamera(TCamera* camera) {
    currentCamera = camera;
}

void EnsureRenderCapabilities() {
    static bool done = false;
    // The flag is set only once a context exists, so a call made before the display opens is
    // retried on the next call.
    if (done || !HasGLContext()) return;
    done = true;
    // Detection runs here only if start-up left instancing off; a driver without instancing is
    // probed once more, with the same result.
    if (!InstancingSupported) DetectShaderCapabilities();
}

void SetCameraClipPlane(TCamera* camera, int index, const TPlane* plane) {
    if (camera && camera->valid) camera->SetClipPlane(index, plane);
}

void RenderWorld(int mode) {
    TWorld* world = CurrentWorld();
    if (!world) return;
    EnsureRenderCapabilities();
    ZeroStatistics(*world);
    if (mode == 0) mode = kDefaultRenderMask;
    const auto start = std::chrono::steady_clock::now();
    world->UpdateOctree();
    // stats_rendertime is also measured from start, so it includes this octree time; renderTime,
    // from passesStart, leaves it out.
    world->stats_octreeupdatetime = MillisecondsSince(start);
    const auto passesStart = std::chrono::steady_clock::now();
    world->renderelements = mode;
    BeginFrameShadowQuality();
    ZeroCounters(*world);
    UpdateMovedMeshes(world);
    world->cameras.ForEach([&](TEntity* e) {
        auto* camera = static_cast<TCamera*>(e);
        if (camera->islight || camera->projMode == 0 || camera->Hidden()) return;
        // Counts rendered cameras, not frames: two visible cameras add 2 per call.
        ++world->renderticks;
        UpdateModelLODs(*world, *camera);
        RenderCamera(*camera);
    });
    Rest2D();
    world->stats_rendertime = MillisecondsSince(start);
    world->renderTime = static_cast<int>(MillisecondsSince(passesStart));
}

} // namespace vantor
