#pragma once
// The working state of a camera's passes, kept between passes so that its
// arrays are reused: batches by surface, draw queues, the sorted draws, the
// light queues and the entities waiting for an occlusion query.

#include "core/layer_data.h"
#include "render/batch.h"
#include "render/batch_index.h"
#include "render/occlusion_query.h"
#include "render/zsort.h"

#include <vector>

namespace vantor {

class TCamera;
class TEntity;
class TMesh;
class TSurface;

inline constexpr int kMaxQueuedQueries = 999;

struct TCameraPass : TLayerData {
    // The batch of a surface, by address; an address is only trusted within
    // the pass that put it there (see batch lastpass).
    TBatchIndex batchindex;
    std::vector<TBatch> batches;
    std::vector<int> freebatches;
    // Surfaces whose batch holds instances this pass, with that batch.
    struct TQueued {
        TSurface* surface;
        int batch;
    };
    std::vector<TQueued> BatchDrawQueue;
    TZSortList zsortobjects;
    TBatch zsortbatch; // one sorted draw at a time
    int zsortserial = 0;
    // Filled by DetermineVisibleLights; read by the lighting pass after DrawEnd.
    std::vector<TEntity*> DirectionalLightDrawQueue, PointLightDrawQueue, SpotLightDrawQueue;
    std::vector<TEntity*> OcclusionUpdateEntities, OcclusionUpdateSpecialEntities;
    // Occlusion answers of the entities this camera has queried.
    TOcclusionRecords queries;
    int passes = 0;
    // When set, picks the pass state each visible mesh is queued in (a
    // directional light keeps its resting casters apart this way); null
    // answers this one.
    TCameraPass* (*route)(TMesh& mesh, void* data) = nullptr;
    void* routedata = nullptr;

    // The batch collecting surface's instances this pass.
    TBatch& BatchFor(TSurface* surface, int pass);
    // Drops surface entries unused for a while, so freed surfaces do not pile up.
    void PruneBatches(int pass);
};

// The camera's pass state, made on its first pass.
TCameraPass& CameraPass(TCamera& camera);
// Null before the camera's first pass.
TCameraPass* FindCameraPass(const TCamera& camera);

} // namespace vantor
