#pragma once
// TBatch: the instances of one surface collected in one camera pass, drawn
// with as few instanced calls as the pass size allows. Each instance is one
// world matrix whose fourth row carries the instance colour.

#include "math/math.h"

#include <vector>

namespace vantor {

class TEntity;
class TSurface;

class TBatch {
  public:
    void Clear();
    // colour null: white. boneMatrices: the instance's skinning matrices, or null.
    void AddInstance(const TMat4& matrix, const float* boneMatrices, const TVec4* colour);
    // Appends n plain placements (16 floats each) at once.
    void AddInstances(const float* matrices, int n);
    // Instanced unless the surface is skinned, the driver cannot or the
    // material draws itself.
    bool UseInstancing(const TSurface& surface) const;
    void Draw(TSurface* surface, bool shadowPass);

    int maxinstances = 1;
    std::vector<float> instanceMatrix;
    std::vector<const float*> instanceAnimMatrixArray;
    std::vector<TEntity*> instanceEntity;
    int instance_count = 0;
    int iterator = 0;
    float sortdist = 8388610.0f;
    int usematrix = 1, useconditionalrender = 0;
    // The pass that last added an instance; stale batches are recycled.
    int lastpass = 0;

  private:
    void Reserve(int count);
};

// Draw calls issued by batches since the last reset, counted whether or not
// GL is reached.
int BatchDrawCalls();
void ResetBatchDrawCalls();
// 1 skips every GL call of batch drawing (the CPU side is still measured).
void SetNullDrawMode(int mode);
int NullDrawMode();

} // namespace vantor
