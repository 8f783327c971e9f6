// One camera pass: DrawBegin sets up the view and finds what is visible,
// DrawMid draws it, DrawEnd issues the occlusion queries and restores state.
#include "geometry/mesh.h"
#include "platform/graphics.h"
#include "render/camera_pass.h"
#include "render/light.h"
#include "render/render_world.h"
#include "render/shader.h"
#include "render/shader_environment.h"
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

void PreDrawQueue(TEntity* entity, TCamera* camera, void*) {
    if (!CameraCullsEntity(camera, entity)) DrawEntity(entity, camera, 1);
}

bool GL() {
    return HasGLContext() && !NullDrawMode();
}

// The size of the current render buffer.
std::array<int, 2> BufferSize() {
    const TShaderEnvironment& env = ShaderEnvironment();
    return {env.bufferwidth ? env.bufferwidth : GraphicsWidth(),
            env.bufferheight ? env.bufferheight : GraphicsHeight()};
}

} // namespace

TCamera::~TCamera() = default;

TCameraPass& TCamera::Pass() {
    if (!pass) pass = std::make_unique<TCameraPass>();
    return *pass;
}

void TCamera::Render() {
    if (!world) return;
    cullrange = {world->nearcullrange, world->mediumcullrange, world->farcullrange, farRange};
    DrawBegin();
    DrawMid();
    DrawEnd();
}

void TCamera::DrawBegin() {
    TCameraPass& p = Pass();
    p.OcclusionUpdateEntities.clear();
    p.OcclusionUpdateSpecialEntities.clear();
    SetCurrentCamera(this);
    flippedaxes = (scale.x < 0) + (scale.y < 0) + (scale.z < 0);
    if (GL() && world) {
        const float ambient[4] = {world->AmbientLight.x, world->AmbientLight.y,
                                  world->AmbientLight.z, 1};
        glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    }
    UpdateViewport();
    UpdateFrustum();
    if (!islight) DetermineVisibleLights();
    p.zsortobjects.clear();
    p.zsortserial = 0;
    if (!islight) DrawShadows();
    ++RenderPassCounter;
    p.passes = RenderPassCounter;
    SetCurrentCamera(this); // shadow passes make their lights current
    if (GL()) {
        glFrontFace(flippedaxes % 2 ? GL_CCW : GL_CW);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        ClearBuffer();
        DoMatrix();
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // G-buffer colour 0 carries the specular amount in its alpha, so
        // scene passes cut out texture alpha in the mesh shaders; shadow
        // passes write no G-buffer and keep the fixed-function test.
        if (islight)
            glEnable(GL_ALPHA_TEST);
        else
            glDisable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0.5f);
        glEnable(GL_COLOR_MATERIAL);
        glEnable(GL_NORMALIZE);
        EnableClipPlanes();
    } else {
        DoMatrix();
    }
    DetermineVisibleObjects(0);
}

void TCamera::ClearBuffer() {
    if (!GL()) return;
    glClearColor(clscolor.x, clscolor.y, clscolor.z, clscolor.w);
    const GLbitfield mask =
        (clsmode & 1 ? GL_DEPTH_BUFFER_BIT : 0) | (clsmode & 2 ? GL_COLOR_BUFFER_BIT : 0);
    if (mask) glClear(mask);
}

void TCamera::DoMatrix() {
    const std::array<int, 4> r = ViewportRect();
    const TMat4 flipZ = TMat4::FromScale({1, 1, -1}); // the engine's world is left-handed
    if (projMode == 2) {
        const float hw = float(r[2]) / 2 / zoom, hh = float(r[3]) / 2 / zoom;
        projectionmatrix = TMat4::FromOrtho(-hw, hw, -hh, hh, nearRange, farRange).Times(flipZ);
    } else {
        const float w = nearRange * theta;
        projectionmatrix =
            TMat4::FromFrustum(-w, w, -w / aspect, w / aspect, nearRange, farRange).Times(flipZ);
    }
    glInverseMatrix = mat.Inverse();
    modelviewmatrix = flipZ.Times(glInverseMatrix);
    modelviewprojectionmatrix = projectionmatrix.Times(modelviewmatrix);
    ShaderEnvironment().camera = this;
    if (!GL()) return;
    // GL counts viewport rows from the bottom, the engine from the top.
    const int bufferHeight = BufferSize()[1];
    glViewport(r[0], bufferHeight - r[1] - r[3], r[2], r[3]);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projectionmatrix.Pointer());
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadMatrixf(modelviewmatrix.Pointer());
}

void TCamera::ClearDrawQueues() {
    TCameraPass& p = Pass();
    for (const auto& q : p.BatchDrawQueue)
        p.batches[q.batch].Clear();
    p.BatchDrawQueue.clear();
    // Terrain batches and coronas join these queues when they exist.
}

void TCamera::DetermineVisibleObjects(int) {
    ClearDrawQueues();
    if (!world || !world->octree) return;
    const auto start = std::chrono::steady_clock::now();
    const int mask = RenderMask(world);
    if (mask & (CLASS_MESH | CLASS_EMITTER | CLASS_CORONA))
        world->octree->ForEachVisibleEntityDo(this, PreDrawQueue, nullptr, FrustumCullingEnabled);
    // Terrains (mask bit 16) queue their batches here once terrain exists.
    entityculltime = MillisecondsSince(start);
    world->stats_entityculltime += entityculltime;
}

void TCamera::DetermineVisibleLights() {
    TCameraPass& p = Pass();
    p.DirectionalLightDrawQueue.clear();
    p.PointLightDrawQueue.clear();
    p.SpotLightDrawQueue.clear();
    if (!world) return;
    world->lights.ForEach([&](TEntity* light) {
        const int kind = light->GetClass();
        if (light->Hidden()) return;
        if (kind != CLASS_DIRECTIONALLIGHT &&
            CullsPoint(light->recursiveaabb.Center(), light->recursiveaabb.radius))
            return;
        if (light->queriesenabled && OcclusionCullingEnabled) {
            if (int(p.OcclusionUpdateSpecialEntities.size()) < kMaxQueuedQueries &&
                !QueryPending(light, this))
                p.OcclusionUpdateSpecialEntities.push_back(light);
            if (OcclusionCulled(light, this)) return;
        }
        ++world->LightsDrawn;
        ++world->stats_lightsdrawn;
        if (kind == CLASS_DIRECTIONALLIGHT) p.DirectionalLightDrawQueue.push_back(light);
        if (kind == CLASS_POINTLIGHT) p.PointLightDrawQueue.push_back(light);
        if (kind == CLASS_SPOTLIGHT) p.SpotLightDrawQueue.push_back(light);
    });
}

void TCamera::DrawShadows() {
    // Each shadow pass is a camera pass of its own, so the buffer and
    // viewport are restored after.
    const TCameraPass& p = Pass();
    if (p.DirectionalLightDrawQueue.empty() && p.PointLightDrawQueue.empty() &&
        p.SpotLightDrawQueue.empty())
        return;
    RenderLightShadows(this);
    UpdateViewport();
}

void TCamera::DrawMid() {
    const auto start = std::chrono::steady_clock::now();
    TCameraPass& p = Pass();
    // Newest surfaces first, as if each were put at the front of the queue.
    for (auto it = p.BatchDrawQueue.rbegin(); it != p.BatchDrawQueue.rend(); ++it) {
        TBatch& batch = p.batches[it->batch];
        batch.Draw(it->surface, islight != 0);
        batch.Clear();
    }
    p.BatchDrawQueue.clear();
    // Terrain batches and vegetation (mask bit 32768) draw here when they exist.
    DrawZSortObjects();
    // Coronas render here when they exist.
    if (DrawCameraHook) DrawCameraHook(this, 0);
    drawtime = MillisecondsSince(start);
    if (world) world->stats_entitydrawtime += drawtime;
}

void TCamera::DrawZSortObjects() {
    TCameraPass& p = Pass();
    zsortpass = 1;
    std::sort(p.zsortobjects.begin(), p.zsortobjects.end(), TZSortLess());
    TBatch& one = p.zsortbatch;
    for (const TZSortObject& z : p.zsortobjects) {
        if (!z.surface) continue; // emitters draw themselves here when they exist
        const auto* mesh = static_cast<const TMesh*>(z.o);
        one.Clear();
        one.AddInstance(mesh->mat, MeshBoneMatrices(*mesh, *z.surface), &mesh->color);
        one.Draw(z.surface, islight != 0);
    }
    p.zsortobjects.clear();
    zsortpass = 0;
    if (GL()) SetShader(nullptr);
}

void TCamera::DrawEnd() {
    TCameraPass& p = Pass();
    if (GL()) {
        SetShader(nullptr);
        if (!islight) {
            glEnable(GL_DEPTH_TEST);
            glDepthMask(GL_TRUE);
            for (TEntity* e : p.OcclusionUpdateEntities)
                PerformQuery(e, this);
            // Lights will query with their own volumes.
            for (TEntity* e : p.OcclusionUpdateSpecialEntities)
                PerformQuery(e, this);
        }
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        const auto [w, h] = BufferSize();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glViewport(0, 0, w, h);
        glOrtho(0, w, h, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glFrontFace(GL_CW);
        DisableClipPlanes();
    }
    p.OcclusionUpdateEntities.clear();
    p.OcclusionUpdateSpecialEntities.clear();
    if (p.passes % kPruneInterval == 0) {
        p.PruneBatches(p.passes);
        PruneQueries(p.queries, p.passes);
    }
    ShaderEnvironment().camera = nullptr;
}

} // namespace vantor
