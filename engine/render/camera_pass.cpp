#include "render/camera_pass.h"

namespace vantor {

namespace {

// Entries left unused this many passes are dropped; a freed surface's
// address then cannot linger in the index.
constexpr int kBatchLifetime = 64;

} // namespace

TBatch& TCameraPass::BatchFor(TSurface* surface, int pass) {
    auto [it, added] = batchindex.try_emplace(surface, -1);
    if (added) {
        if (!freebatches.empty()) {
            it->second = freebatches.back();
            freebatches.pop_back();
        } else {
            it->second = int(batches.size());
            batches.emplace_back();
        }
    }
    TBatch& batch = batches[it->second];
    if (batch.lastpass != pass) {
        batch.Clear();
        batch.lastpass = pass;
    }
    return batch;
}

void TCameraPass::PruneBatches(int pass) {
    std::erase_if(batchindex, [&](const auto& entry) {
        if (pass - batches[entry.second].lastpass <= kBatchLifetime) return false;
        freebatches.push_back(entry.second);
        return true;
    });
}

} // namespace vantor
