// The camera's walk of the tree: nodes rejected by their cached view
// distance and the frustum, instances put into their level's batch.
#include "render/batch.h"
#include "render/billboard_render.h"
#include "render/debug_overlays.h"
#include "render/shader.h"
#include "render/shader_environment.h"
#include "render/vegetation_hooks.h"
#include "scene/camera.h"
#include "scene/world.h"
#include "terrain/terrain.h"
#include "vegetation/billboard_texture.h"
#include "vegetation/quadtree.h"
#include "vegetation/vegetation_draw.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace vantor {

namespace {

// Light cameras measure distances from their LODPosition rather than their own position.
TVec3 Viewer(const TCamera& camera) {
    return camera.islight ? camera.LODPosition : camera.GetPosition(1);
}

// 0 when the frustum holds the whole box: nothing below needs a test.
int KeepCulling(const TCamera& camera, const TAABB& box, int cull) {
    // Once a box lies wholly inside the frustum, children receive 0 and skip their own tests; a
    // camera without a frustum keeps culling.
    return cull && !(camera.hasfrustum && camera.frustum.ContainsAABB(box));
}

// The tree's statistics of the world's current render.
TVegetationStatistics& Statistics(TQuadTree& tree, const TWorld& world) {
    // The statistics are reset the first time they are touched in a new render, so one frame's
    // counts never add to the next.
    if (tree.stats.renderticks != world.GetRenderTicks()) {
        tree.stats = {};
        tree.stats.renderticks = world.GetRenderTicks();
    }
    return tree.stats;
}

} // namespace

// Only trees whose statistics belong to the world's current render are added; trees not drawn this
// render count as zero.
TVegetationStatistics VegetationStatistics(TWorld& world) {
    TVegetationStatistics sum;
    sum.renderticks = world.GetRenderTicks();
    world.terrains.ForEach([&](TEntity* e) {
        TQuadTree* tree = static_cast<TTerrain*>(e)->quadtree.get();
        if (!tree || tree->stats.renderticks != sum.renderticks) return;
        sum.instancesdrawn += tree->stats.instancesdrawn;
        sum.drawcalls += tree->stats.drawcalls;
        sum.billboardsdrawn += tree->stats.billboardsdrawn;
        sum.billboardquads += tree->stats.billboardquads;
    });
    return sum;
}

// The level is the distance divided by lodDistance, rounded down and held within 0 and the last
// level: lodDistance 10 with lodcount 3 gives last 2, so distance 25 yields 2, 35 is held at 2 and
// a negative distance gives 0. Zero levels give -1.
int VegetationLOD(float distance, float lodDistance, int lodcount) {
    const int last = std::min(lodcount, kVegetationLODs) - 1;
    if (last < 0) return -1;
    // lodDistance 0 comes from scene files that leave it out.
    if (!(lodDistance > 0) || !std::isfinite(distance)) return last;
    const float k = std::floor(distance / lodDistance);
    return static_cast<int>(std::clamp(k, 0.0f, float(last)));
}

// Leaves queue billboards only for ordinary cameras, so only those clear the queues before the
// walk starts from the root with culling on.
void TQuadTree::Draw(TCamera& camera) {
    if (!root || root->totalinstances == 0) return;
    if (root->aabbinvalid) root->UpdateAABB(0);
    if (root->totalinstances == 0) return;
    const int vd = root->GetViewDistance(camera.islight ? 1 : 0);
    // A cached view distance of 0 or less sets no limit.
    if (vd > 0 && root->aabb.DistanceToPoint(Viewer(camera)) >= float(vd)) return;
    if (!camera.islight)
        for (TVegetationLayer& l : layer) {
            l.billboarddrawqueue.clear();
            l.billboarddrawqueuecount = 0;
        }
    root->Draw(camera, 1);
    if (DebugSceneGraphMode() && !camera.islight) root->Debug();
}

void TQuadTreeNode::Debug() {
    DrawGuideBox(aabb);
}

// A child is skipped when empty, hidden from this kind of camera, past its cached view distance or
// outside the frustum; a stale child box is rebuilt before these tests.
void TQuadTreeNode::Draw(TCamera& camera, int cull) {
    cull = KeepCulling(camera, aabb, cull);
    const bool light = camera.islight != 0;
    const TVec3 viewer = Viewer(camera);
    for (auto& c : child) {
        if (c->totalinstances == 0 || !c->IsVisibleToCamera(light)) continue;
        if (c->aabbinvalid) c->UpdateAABB(0);
        const int vd = c->GetViewDistance(light ? 1 : 0);
        if (vd > 0 && c->aabb.DistanceToPoint(viewer) > float(vd)) continue;
        if (cull && camera.CullsAABB(c->aabb)) continue;
        c->Draw(camera, cull);
        if (!light && DebugSceneGraphMode()) c->Debug();
    }
}

// With lodDistance 10 and lodcount 3, meshes reach 30; a billboard layer sends everything past
// that to its quads, and a light camera then draws mesh shadows only up to 30, while other layers
// use viewrange.
void TQuadTreeLeaf::Draw(TCamera& camera, int cull) {
    cull = KeepCulling(camera, aabb, cull);
    const bool light = camera.islight != 0;
    const TVec3 viewer = Viewer(camera);
    int drawn = 0;
    for (int l = 0; l < kLayers; ++l) {
        TVegetationLayer& layer = tree->layer[l];
        // A layer whose model gave no level of detail has nothing to draw.
        if (instancecount[l] == 0 || layer.lodcount <= 0) continue;
        // castshadows 0 never casts; other values cast only when the global shadow mode admits
        // them.
        if (light && (layer.castshadows == 0 || !ShadowModeAdmits(layer.castshadows))) continue;
        const float meshrange = layer.lodDistance * layer.lodcount;
        const float range = light && layer.usebillboards ? meshrange : layer.viewrange;
        // The leaf's quads are queued once per layer, not per instance.
        if (!light && layer.usebillboards) QueueBillboard(l, viewer);
        for (int i = 0; i < instancecount[l]; ++i) {
            const TVec3 c = InstanceCenter(l, i);
            const float d = PointDistance(c, viewer);
            if (d > range || (layer.usebillboards && d > meshrange)) continue;
            if (cull && camera.CullsPoint(c, instanceradius[l][i])) continue;
            const int k = VegetationLOD(d, layer.lodDistance, layer.lodcount);
            // Each level's batch is created on first use and reused after being cleared.
            if (!layer.batch[k]) layer.batch[k] = std::make_unique<TBatch>();
            // Stored placements carry (0, 0, 0, 1) where the batch reads the
            // instance colour: white instead.
            layer.batch[k]->AddInstance(InstanceMatrix(l, i), nullptr, nullptr);
            ++drawn;
        }
    }
    // Only ordinary cameras count drawn instances.
    if (!light && camera.world) Statistics(*tree, *camera.world).instancesdrawn += drawn;
}

// The surface is built on first use and rebuilt after FreeBillboards drops it. It is queued only
// when its sphere reaches the band between mesh range and viewrange: with mesh range 30, viewrange
// 100 and radius 5, distance 20 is rejected, 27 queued and 105 rejected.
void TQuadTreeLeaf::QueueBillboard(int l, const TVec3& viewer) {
    TVegetationLayer& layer = tree->layer[l];
    if (!billboardsurface[l]) BuildBillboard(l);
    const Ref<TBillboard>& quads = billboardsurface[l];
    if (!quads) return;
    const float d = PointDistance(viewer, billboardcenter[l]);
    const float r = quads->aabb.radius;
    if (d + r < layer.lodDistance * layer.lodcount || d - r >= layer.viewrange) return;
    quads->distancetocamera = d;
    layer.billboarddrawqueue.push_back(quads);
    layer.billboarddrawqueuecount = int(layer.billboarddrawqueue.size());
}

namespace {

// Nearest first; the queue is emptied for the next pass.
void DrawBillboardQueue(TVegetationLayer& layer, TVegetationStatistics* stats) {
    // Quads are counted as vertices over four, since each instance adds four.
    auto& queue = layer.billboarddrawqueue;
    if (queue.empty()) return;
    std::sort(queue.begin(), queue.end(), [](const Ref<TBillboard>& a, const Ref<TBillboard>& b) {
        return a->Compare(*b) < 0;
    });
    std::vector<TSurface*> surfaces;
    for (const Ref<TBillboard>& b : queue)
        surfaces.push_back(b.get());
    const int calls = DrawBillboardSurfaces(surfaces, layer.billboardtexture[0].get(),
                                            layer.billboardtexture[1].get(),
                                            layer.lodDistance * layer.lodcount, layer.viewrange);
    if (stats) {
        stats->billboardsdrawn += calls;
        for (const Ref<TBillboard>& b : queue)
            stats->billboardquads += b->CountVertices() / 4;
    }
    queue.clear();
    layer.billboarddrawqueuecount = 0;
}

// An ordinary pass makes the atlases of the billboard layers it may meet
// before the walk, so that their rendering never runs inside it.
void EnsureAtlases(TQuadTree& tree) {
    // Atlases are made only for billboard layers with levels and instances somewhere in the tree,
    // and only while the first texture is missing.
    for (int l = 0; l < TQuadTree::kLayers; ++l) {
        TVegetationLayer& layer = tree.layer[l];
        if (layer.usebillboards && layer.lodcount > 0 && tree.root->instancecount[l] > 0 &&
            !layer.billboardtexture[0])
            EnsureBillboardTextures(layer);
    }
}

} // namespace

// Each level's batch is drawn with that level's surfaces and then cleared so the next camera
// starts empty; billboards follow the meshes.
void DrawVegetationBatches(TQuadTree& tree, bool shadowPass) {
    const int calls = BatchDrawCalls();
    for (TVegetationLayer& layer : tree.layer) {
        const int levels = std::min(layer.lodcount, kVegetationLODs);
        for (int k = 0; k < levels; ++k) {
            TBatch* batch = layer.batch[k].get();
            if (!batch || batch->instance_count == 0) continue;
            ShaderEnvironment().vegetationviewdistance = layer.viewrange;
            ShaderEnvironment().vegetationheight = layer.aabb.y1;
            for (const Ref<TSurface>& s : layer.vegetationobject[k].surface)
                batch->Draw(s.get(), shadowPass);
            batch->Clear();
        }
    }
    // Draw calls come from the change in the global batch counter; a shadow pass records nothing.
    TVegetationStatistics* stats =
        !shadowPass && tree.world ? &Statistics(tree, *tree.world) : nullptr;
    if (stats) stats->drawcalls += BatchDrawCalls() - calls;
    for (TVegetationLayer& layer : tree.layer)
        DrawBillboardQueue(layer, stats);
}

// SetShader(nullptr) runs before any terrain is drawn; the whole pass is timed in milliseconds and
// added to the world's total.
void DrawVegetation(TCamera& camera, bool shadowPass) {
    TWorld* world = camera.world;
    if (!world) return;
    const auto start = std::chrono::steady_clock::now();
    SetShader(nullptr);
    world->terrains.ForEach([&](TEntity* e) {
        auto* terrain = static_cast<TTerrain*>(e);
        if (!terrain->quadtree) return;
        if (!camera.islight) EnsureAtlases(*terrain->quadtree);
        terrain->quadtree->Draw(camera);
        DrawVegetationBatches(*terrain->quadtree, shadowPass);
    });
    world->stats_vegetationdrawtime +=
        std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Installs DrawVegetation as the renderer's vegetation hook.
void RegisterVegetationDrawing() {
    VegetationRenderHooks().draw = DrawVegetation;
}

} // namespace vantor
