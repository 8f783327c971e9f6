/*
 * Holds the per-batch instance storage and the process-wide draw-call counter and null-draw
 * switch. Instances live in three parallel vectors indexed by instance number, 16 floats each in
 * instanceMatrix and one bone pointer and one entity pointer in the others. Clear resets only the
 * counts, keeping the storage for the next pass.
 */
#include "render/batch.h"

#include <algorithm>
#include <cstring>

namespace vantor {

namespace {

int drawCalls = 0;
int nullDrawMode = 0;

} // namespace

int BatchDrawCalls() {
    return drawCalls;
}
void ResetBatchDrawCalls() {
    drawCalls = 0;
}
void CountBatchDrawCall() {
    ++drawCalls;
}
void SetNullDrawMode(int mode) {
    nullDrawMode = mode;
}
int NullDrawMode() {
    return nullDrawMode;
}

void TBatch::Clear() {
    instance_count = 0;
    iterator = 0;
    // The same starting value as the field's initialiser.
    sortdist = 8388610.0f;
}

void TBatch::Reserve(int count) {
    if (count <= maxinstances && instanceMatrix.size() >= size_t(count) * 16) return;
    // Doubles: a batch at 1 needing 5 grows to 8, so a run of AddInstance calls reallocates
    // rarely.
    while (maxinstances < count)
        maxinstances *= 2;
    instanceMatrix.resize(size_t(maxinstances) * 16);
    instanceAnimMatrixArray.resize(maxinstances, nullptr);
    instanceEntity.resize(maxinstances, nullptr);
}

void TBatch::AddInstance(const TMat4& matrix, const float* boneMatrices, const TVec4* colour) {
    Reserve(instance_count + 1);
    float* slot = &instanceMatrix[size_t(instance_count) * 16];
    std::memcpy(slot, matrix.Pointer(), 16 * sizeof(float));
    const TVec4 c = colour ? *colour : TVec4{1, 1, 1, 1};
    // The colour replaces the last float of each group of four, which Draw passes on inside the
    // matrix block.
    slot[3] = c.x;
    slot[7] = c.y;
    slot[11] = c.z;
    slot[15] = c.w;
    instanceAnimMatrixArray[instance_count] = boneMatrices;
    instanceEntity[instance_count] = nullptr;
    ++instance_count;
}

void TBatch::AddInstances(const float* matrices, int n) {
    if (!matrices || n <= 0) return;
    // Grows by exactly n, as callers adding whole blocks expect no slack.
    const int needed = instance_count + n;
    // A new batch counts one slot it has not allocated yet.
    if (instanceMatrix.size() < size_t(needed) * 16) {
        // Exact growth rather than doubling.
        maxinstances = std::max(maxinstances, needed);
        instanceMatrix.resize(size_t(maxinstances) * 16);
        instanceAnimMatrixArray.resize(maxinstances, nullptr);
        instanceEntity.resize(maxinstances, nullptr);
    }
    std::memcpy(&instanceMatrix[size_t(instance_count) * 16], matrices,
                size_t(n) * 16 * sizeof(float));
    // Block placements carry no bones or entity, so reused slots are cleared.
    std::fill_n(instanceAnimMatrixArray.begin() + instance_count, n, nullptr);
    std::fill_n(instanceEntity.begin() + instance_count, n, nullptr);
    instance_count = needed;
}

} // namespace vantor
