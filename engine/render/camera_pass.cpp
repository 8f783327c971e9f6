/*
 * Keeps a camera's pass state between passes. Batches are found by surface, freed slots are reused
 * and entries left unused too long are pruned. CameraPass makes the state on the camera's first
 * use, while FindCameraPass only looks it up.
 */
#include "render/camera_pass.h"

#include "scene/camera.h"

#include <algorithm>
#include <climits>

namespace vantor {

namespace {

// Entries left unused this many passes are dropped; a freed surface's
// address then cannot linger in the index.
constexpr int kBatchLifetime = 64;

} // namespace

TBatch& TCameraPass::BatchFor(TSurface* surface, int pass) {
    // A negative index means the surface has no batch yet; it then takes a freed slot or grows the
    // array.
    int& index = batchindex[surface];
    if (index < 0) {
        if (!freebatches.empty()) {
            index = freebatches.back();
            freebatches.pop_back();
        } else {
            index = int(batches.size());
            batches.emplace_back();
        }
    }
    TBatch& batch = batches[index];
    // A batch reused in a later pass is cleared first, so instances never carry over from one pass
    // to the next.
    if (batch.lastpass != pass) {
        batch.Clear();
        batch.lastpass = pass;
    }
    return batch;
}

void TCameraPass::PruneBatches(int pass) {
    // A batch is stale when unused for more than 64 passes; at pass 200 a batch last used at 130
    // is dropped.
    auto stale = [&](const TBatch& b) { return pass - b.lastpass > kBatchLifetime; };
    // The index is walked only when some batch is stale.
    if (std::none_of(batches.begin(), batches.end(), stale)) return;
    batchindex.EraseIf([&](int index) {
        if (!stale(batches[index])) return false;
        freebatches.push_back(index);
        batches[index].lastpass = INT_MAX; // free, so never stale
        return true;
    });
}

TCameraPass& CameraPass(TCamera& camera) {
    if (!camera.pass) camera.pass = std::make_unique<TCameraPass>();
    return static_cast<TCameraPass&>(*camera.pass);
}

TCameraPass* FindCameraPass(const TCamera& camera) {
    return static_cast<TCameraPass*>(camera.pass.get());
}

} // namespace vantor
