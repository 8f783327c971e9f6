// One camera pass: Begin sets up the view and finds what is visible, Mid
// draws it, End issues the occlusion queries and restores state.
#include "render/camera_render.h"

#include "geometry/mesh.h"
#include "platform/graphics.h"
#include "render/camera_pass.h"
#include "render/effect_hooks.h"
#include "render/light.h"
#include "render/render_world.h"
#include "render/shader.h"
#include "render/shader_environment.h"
#include "render/terrain_hooks.h"
#include "render/vegetation_hooks.h"
#include "render/visibility.h"
#include "scene/camera.h"
#include "scene/world.h"

#include <GL/glew.h>

#include <algorithm>
#include <chrono>

namespace vantor {

namespace {

// Stale batch and query entries are swept this often (in passes).
constexpr int kPruneInterval = 32;

float MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Called by the octree for each candidate entity; only entities the camera does not cull reach
// DrawEntity.
void PreDrawQueue(TEntity* entity, TCamera* camera, void*) {
    if (!CameraCullsEntity(camera, entity)) DrawEntity(entity, camera, 1);
}

// GL calls are made only with a context and outside null-draw mode; matrices and visibility are
// still worked out without them.
bool GL() {
    return HasGLContext() && !NullDrawMode();
}

// The size of the current render buffer.
std::array<int, 2> BufferSize() {
    // A zero width or height in the shader environment stands for the window size.
    const TShaderEnvironment& env = ShaderEnvironment();
    return {env.bufferwidth ? env.bufferwidth : GraphicsWidth(),
            env.bufferheight ? env.bufferheight : GraphicsHeight()};
}

int MaxClipPlanes() {
    GLint n = 0;
    glGetIntegerv(GL_MAX_CLIP_PLANES, &n);
    return n;
}

// Enables each set clip plane below the GL limit; DisableClipPlanes turns the same set off when
// the pass ends.
void EnableClipPlanes(const TCamera& camera) {
    const int limit = MaxClipPlanes();
    for (int i = 0; i < int(camera.clipPlane.size()); ++i) {
        if (!camera.clipPlane[i] || i >= limit) continue;
        const TPlane& p = *camera.clipPlane[i];
        const GLdouble equation[4] = {p.nx, p.ny, p.nz, p.d};
        glClipPlane(GL_CLIP_PLANE0 + i, equation);
        glEnable(GL_CLIP_PLANE0 + i);
    }
}

void DisableClipPlanes(const TCamera& camera) {
    const int limit = MaxClipPlanes();
    for (int i = 0; i < int(camera.clipPlane.size()) && i < limit; ++i)
        if (camera.clipPlane[i]) glDisable(GL_CLIP_PLANE0 + i);
}

void ClearCameraBuffer(const TCamera& camera) {
    if (!GL()) return;
    const TVec4& c = camera.clscolor;
    glClearColor(c.x, c.y, c.z, c.w);
    // Bit 0 of clsmode clears depth and bit 1 clears colour, so 3 clears both and 0 clears
    // nothing.
    const GLbitfield mask = (camera.clsmode & 1 ? GL_DEPTH_BUFFER_BIT : 0) |
                            (camera.clsmode & 2 ? GL_COLOR_BUFFER_BIT : 0);
    if (mask) glClear(mask);
}

// Rebuilds the three light queues on each pass. Hidden lights are skipped, and so are
// non-directional lights whose bounding sphere the camera culls; directional lights are never
// culled by the frustum.
void DetermineVisibleLights(TCamera& camera) {
    TCameraPass& p = CameraPass(camera);
    p.DirectionalLightDrawQueue.clear();
    p.PointLightDrawQueue.clear();
    p.SpotLightDrawQueue.clear();
    TWorld* world = camera.world;
    if (!world) return;
    world->lights.ForEach([&](TEntity* light) {
        const int kind = light->GetClass();
        if (light->Hidden()) return;
        if (kind != CLASS_DIRECTIONALLIGHT &&
            camera.CullsPoint(light->recursiveaabb.Center(), light->recursiveaabb.radius))
            return;
        // A light can be queued for a new occlusion query, up to kMaxQueuedQueries and never while
        // one is pending. It is still dropped if its last answer says it is occluded.
        if (light->queriesenabled && OcclusionCullingEnabled) {
            if (int(p.OcclusionUpdateSpecialEntities.size()) < kMaxQueuedQueries &&
                !QueryPending(light, &camera))
                p.OcclusionUpdateSpecialEntities.push_back(light);
            if (OcclusionCulled(light, &camera)) return;
        }
        // A light is counted only after it has passed every test.
        ++world->LightsDrawn;
        ++world->stats_lightsdrawn;
        if (kind == CLASS_DIRECTIONALLIGHT) p.DirectionalLightDrawQueue.push_back(light);
        if (kind == CLASS_POINTLIGHT) p.PointLightDrawQueue.push_back(light);
        if (kind == CLASS_SPOTLIGHT) p.SpotLightDrawQueue.push_back(light);
    });
}

void DrawShadows(TCamera& camera) {
    // Each shadow pass is a camera pass of its own, so the buffer and
    // viewport are restored after.
    const TCameraPass& p = CameraPass(camera);
    // With no visible lights, the shadow passes and the viewport reset are skipped.
    if (p.DirectionalLightDrawQueue.empty() && p.PointLightDrawQueue.empty() &&
        p.SpotLightDrawQueue.empty())
        return;
    RenderLightShadows(&camera);
    // Shadow passes change the viewport, so the camera takes its viewport from the buffer again.
    UpdateCameraViewport(camera);
}

void DrawZSortObjects(TCamera& camera) {
    TCameraPass& p = CameraPass(camera);
    // zsortpass marks the camera as drawing sorted objects while the list is sorted by TZSortLess
    // and drawn.
    camera.zsortpass = 1;
    std::sort(p.zsortobjects.begin(), p.zsortobjects.end(), TZSortLess());
    TBatch& one = p.zsortbatch;
    for (const TZSortObject& z : p.zsortobjects) {
        // Entries without a surface are effects, drawn by the effect hook when one is set.
        if (!z.surface) {
            if (const auto draw = EffectRenderHooks().drawSorted) draw(*z.o, camera);
            continue;
        }
        const auto* mesh = static_cast<const TMesh*>(z.o);
        // Each mesh surface is drawn alone through the shared one-instance batch, which keeps the
        // sorted order.
        one.Clear();
        one.AddInstance(mesh->mat, MeshBoneMatrices(*mesh, *z.surface), &mesh->color);
        one.Draw(z.surface, camera.islight != 0);
    }
    // The list is emptied so the next pass starts fresh.
    p.zsortobjects.clear();
    camera.zsortpass = 0;
    if (GL()) SetShader(nullptr);
}

} // namespace

void RenderCamera(TCamera& camera) {
    const TWorld* world = camera.world;
    if (!world) return;
    // The fourth range is the camera's own far range.
    camera.cullrange = {world->nearcullrange, world->mediumcullrange, world->farcullrange,
                        camera.farRange};
    CameraDrawBegin(camera);
    CameraDrawMid(camera);
    CameraDrawEnd(camera);
}

void CameraDrawBegin(TCamera& camera) {
    TCameraPass& p = CameraPass(camera);
    // The query lists are emptied first so entities from the previous pass are not queried again.
    p.OcclusionUpdateEntities.clear();
    p.OcclusionUpdateSpecialEntities.clear();
    SetCurrentCamera(&camera);
    const TVec3& scale = camera.scale;
    camera.flippedaxes = (scale.x < 0) + (scale.y < 0) + (scale.z < 0);
    const TWorld* world = camera.world;
    if (GL() && world) {
        const float ambient[4] = {world->AmbientLight.x, world->AmbientLight.y,
                                  world->AmbientLight.z, 1};
        glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    }
    UpdateCameraViewport(camera);
    camera.UpdateFrustum();
    // Light cameras skip light gathering and shadows, so shadow passes do not recurse.
    if (!camera.islight) DetermineVisibleLights(camera);
    p.zsortobjects.clear();
    p.zsortserial = 0;
    if (!camera.islight) DrawShadows(camera);
    // The pass number comes from a counter shared by all camera passes, shadow passes included;
    // CameraDrawEnd uses it to decide when to prune.
    ++RenderPassCounter;
    p.passes = RenderPassCounter;
    SetCurrentCamera(&camera); // shadow passes make their lights current
    if (GL()) {
        // flippedaxes counts the negative scale axes; an odd count mirrors the view, so the front
        // face switches to counter-clockwise.
        glFrontFace(camera.flippedaxes % 2 ? GL_CCW : GL_CW);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        ClearCameraBuffer(camera);
        LoadCameraMatrices(camera);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // G-buffer colour 0 carries the specular amount in its alpha, so
        // scene passes cut out texture alpha in the mesh shaders; shadow
        // passes write no G-buffer and keep the fixed-function test.
        if (camera.islight)
            glEnable(GL_ALPHA_TEST);
        else
            glDisable(GL_ALPHA_TEST);
        // The alpha reference is set in both cases but only matters in shadow passes, where the
        // test is enabled.
        glAlphaFunc(GL_GREATER, 0.5f);
        glEnable(GL_COLOR_MATERIAL);
        glEnable(GL_NORMALIZE);
        EnableClipPlanes(camera);
    } else {
        // Without GL the matrices are still computed, because culling needs them.
        LoadCameraMatrices(camera);
    }
    // Visibility runs only after the matrices and frustum are ready.
    DetermineVisibleObjects(camera);
}

void LoadCameraMatrices(TCamera& camera) {
    // The matrices are updated and published to the shader environment even without GL.
    camera.UpdateMatrices();
    ShaderEnvironment().camera = &camera;
    if (!GL()) return;
    const std::array<int, 4> r = camera.ViewportRect();
    // GL counts viewport rows from the bottom, the engine from the top.
    const int bufferHeight = BufferSize()[1];
    // For example, a viewport 200 high at y 100 in a buffer 720 high starts at GL row 420.
    glViewport(r[0], bufferHeight - r[1] - r[3], r[2], r[3]);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(camera.projectionmatrix.Pointer());
    glMatrixMode(GL_MODELVIEW);
    // The view is pushed here and popped in CameraDrawEnd, so the two calls must pair.
    glPushMatrix();
    glLoadMatrixf(camera.modelviewmatrix.Pointer());
}

void UpdateCameraViewport(TCamera& camera) {
    const auto [w, h] = BufferSize();
    camera.UpdateViewport(w, h);
}

void ClearCameraDrawQueues(TCamera& camera) {
    // Empties the batch queue and lets the effect hook reset its own queue.
    ClearBatchQueue(CameraPass(camera));
    if (const auto begin = EffectRenderHooks().begin) begin(camera);
}

void ClearBatchQueue(TCameraPass& p) {
    // Only the batches queued this pass are cleared, not every batch.
    for (const auto& q : p.BatchDrawQueue)
        p.batches[q.batch].Clear();
    p.BatchDrawQueue.clear();
}

void DrawBatchQueue(TCameraPass& p, bool shadowPass) {
    // Newest surfaces first, as if each were put at the front of the queue.
    for (auto it = p.BatchDrawQueue.rbegin(); it != p.BatchDrawQueue.rend(); ++it) {
        TBatch& batch = p.batches[it->batch];
        batch.Draw(it->surface, shadowPass);
        // Each batch is cleared right after it is drawn, leaving it empty for the next pass.
        batch.Clear();
    }
    p.BatchDrawQueue.clear();
}

void DetermineVisibleObjects(TCamera& camera) {
    ClearCameraDrawQueues(camera);
    // Point and spot lights draw their casters from affectedMeshes.
    TWorld* world = camera.world;
    const int mask = RenderMask(world);
    // Terrain is queued for every kind of camera, before point and spot lights take their early
    // return.
    if (world && (mask & CLASS_TERRAIN) && TerrainRenderHooks().queue)
        TerrainRenderHooks().queue(camera);
    const int kind = camera.GetClass();
    if (kind == CLASS_POINTLIGHT || kind == CLASS_SPOTLIGHT)
        return static_cast<TLight&>(camera).QueueAffectedMeshes();
    if (!world || !world->octree) return;
    const auto start = std::chrono::steady_clock::now();
    // The octree is walked only when meshes, emitters or coronas are in the render mask, but the
    // cull time is recorded either way.
    if (mask & (CLASS_MESH | CLASS_EMITTER | CLASS_CORONA))
        world->octree->ForEachVisibleEntityDo(&camera, PreDrawQueue, nullptr,
                                              FrustumCullingEnabled);
    camera.entityculltime = MillisecondsSince(start);
    world->stats_entityculltime += camera.entityculltime;
}

void CameraDrawMid(TCamera& camera) {
    const auto start = std::chrono::steady_clock::now();
    // Draw order: queued batches, terrain, effects, vegetation when its mask bit is set, sorted
    // objects, then the last effects and the camera's hook.
    DrawBatchQueue(CameraPass(camera), camera.islight != 0);
    if (TerrainRenderHooks().draw) TerrainRenderHooks().draw(camera, camera.islight != 0);
    if (const auto draw = EffectRenderHooks().draw) draw(camera, camera.islight != 0);
    if (const auto draw = VegetationRenderHooks().draw;
        draw && (RenderMask(camera.world) & kRenderMaskVegetation))
        draw(camera, camera.islight != 0);
    DrawZSortObjects(camera);
    if (const auto drawLast = EffectRenderHooks().drawLast) drawLast(camera);
    if (camera.DrawCameraHook) camera.DrawCameraHook(&camera, 0);
    camera.drawtime = MillisecondsSince(start);
    if (camera.world) camera.world->stats_entitydrawtime += camera.drawtime;
}

void CameraDrawEnd(TCamera& camera) {
    TCameraPass& p = CameraPass(camera);
    if (GL()) {
        SetShader(nullptr);
        // Occlusion queries run only for scene cameras, with the depth test and depth writes on.
        if (!camera.islight) {
            glEnable(GL_DEPTH_TEST);
            glDepthMask(GL_TRUE);
            for (TEntity* e : p.OcclusionUpdateEntities)
                PerformQuery(e, &camera);
            // Lights will query with their own volumes.
            for (TEntity* e : p.OcclusionUpdateSpecialEntities)
                PerformQuery(e, &camera);
        }
        glMatrixMode(GL_MODELVIEW);
        // Pops the view pushed by LoadCameraMatrices, then sets a pixel projection over the whole
        // buffer.
        glPopMatrix();
        const auto [w, h] = BufferSize();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glViewport(0, 0, w, h);
        // With bottom h and top 0, y 0 is the top row.
        glOrtho(0, w, h, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glFrontFace(GL_CW);
        DisableClipPlanes(camera);
    }
    p.OcclusionUpdateEntities.clear();
    p.OcclusionUpdateSpecialEntities.clear();
    // Only passes whose shared number is a multiple of kPruneInterval sweep stale batches and
    // queries; other cameras' passes use up numbers too.
    if (p.passes % kPruneInterval == 0) {
        p.PruneBatches(p.passes);
        PruneQueries(p.queries, p.passes);
    }
    // Once its pass is done, the shader environment no longer points at the camera.
    ShaderEnvironment().camera = nullptr;
}

} // namespace vantor
