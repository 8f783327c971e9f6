#include "scenefile/scene_builders.h"
#include "vegetation/quadtree.h"
#include "vegetation/vegetation_file.h"

namespace vantor {

namespace {

// Records are read in runs of this many, so that a large file needs
// little memory at a time.
constexpr int kRecordsPerRun = 1000;

} // namespace

int LoadSceneVegetation(TQuadTree& tree, const std::string& path, int layer) {
    Ref<TStream> stream = ReadStream(path);
    if (!stream) return -1;
    int count = 0;
    std::vector<TMat4> matrices;
    VegetationBulkLoading() = 1;
    for (;;) {
        std::string run = stream->ReadString(std::int64_t(kRecordsPerRun) * kVegetationRecordBytes);
        run.resize(run.size() - run.size() % kVegetationRecordBytes);
        if (run.empty() || !ParseVegetationInstances(run, &matrices, nullptr)) break;
        for (const TMat4& m : matrices)
            tree.AddInstance(m, layer, 0);
        count += static_cast<int>(matrices.size());
    }
    VegetationBulkLoading() = 0;
    stream->Close();
    return count;
}

} // namespace vantor
