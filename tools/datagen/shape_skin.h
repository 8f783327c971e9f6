#pragma once
// Smooth skin weights along a chain of bones, for limbs and spines: a point
// belongs to the bone whose stretch of the chain it lies beside, and crosses
// over to the next bone smoothly around each joint, so bent joints fold
// instead of tearing.

#include "shape_mesh.h"

#include <vector>

namespace datagen {

struct TSkinChain {
    // joints[0] starts the chain; bones[i] owns joints[i]..joints[i + 1]; the
    // first bone also owns what lies before joints[0], the last what lies
    // past the final joint.
    std::vector<vantor::TVec3> joints;
    std::vector<int> bones; // one more joint than bones, or as many
    float blend = 0.08f;    // width of the crossover around each inner joint

    TSkin operator()(const vantor::TVec3& point) const;
};

} // namespace datagen
