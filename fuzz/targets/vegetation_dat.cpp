// Vegetation instance files read from memory and fed to a tree: a length
// that is not whole records is refused with a message, and any matrix, NaN
// or huge, is stored or dropped without harm.
#include "fuzz_support.h"

#include "vegetation/quadtree.h"
#include "vegetation/vegetation_file.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace vantor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Guarded([&] {
        const std::string bytes(reinterpret_cast<const char*>(data), size);
        std::vector<TMat4> matrices;
        std::string message;
        const bool read = ParseVegetationInstances(bytes, &matrices, &message);
        fuzz::Require(read == (size % kVegetationRecordBytes == 0),
                      "a file of broken records was read");
        fuzz::Require(read || !message.empty(), "a refused file has no message");
        if (!read) return;
        fuzz::Require(matrices.size() == size / kVegetationRecordBytes, "records were lost");
        auto tree = TQuadTree::Create(nullptr, 256, 128);
        tree->layer[0].aabb.x0 = tree->layer[0].aabb.y0 = tree->layer[0].aabb.z0 = -1;
        tree->layer[0].aabb.x1 = tree->layer[0].aabb.y1 = tree->layer[0].aabb.z1 = 1;
        for (const TMat4& m : matrices)
            tree->AddInstance(m, 0, 0.5f);
        int found = 0;
        // Finite instances may stand anywhere up to the largest float.
        constexpr float kInf = std::numeric_limits<float>::infinity();
        TAABB all;
        all.x0 = all.y0 = all.z0 = -kInf;
        all.x1 = all.y1 = all.z1 = kInf;
        tree->ForEachInstanceInAABB(all, [&](const TMat4& m, int, int) {
            fuzz::Require(std::isfinite(m.tx) && std::isfinite(m.tz), "a non-finite instance");
            ++found;
            return 1;
        });
        fuzz::Require(found == tree->InstanceCount(0), "a stored instance was not found");
    });
    return 0;
}
