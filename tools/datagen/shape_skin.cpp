#include "shape_skin.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace datagen {

using vantor::TVec3;

namespace {

float SmoothStep(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3 - 2 * x);
}

} // namespace

TSkin TSkinChain::operator()(const TVec3& point) const {
    if (bones.empty()) return TSkin::Rigid(0);
    // Distance along the chain of the nearest point on its polyline.
    std::vector<float> at(joints.size(), 0);
    for (size_t i = 1; i < joints.size(); ++i)
        at[i] = at[i - 1] + joints[i].DistanceTo(joints[i - 1]);
    float best = std::numeric_limits<float>::max(), s = 0;
    for (size_t i = 0; i + 1 < joints.size(); ++i) {
        const TVec3 d = joints[i + 1].Minus(joints[i]);
        const float len2 = d.Dot(d);
        const bool first = i == 0, last = i + 2 == joints.size();
        float t = len2 > 0 ? point.Minus(joints[i]).Dot(d) / len2 : 0;
        // The ends extend the chain, so points beyond them still rank.
        t = std::clamp(t, first ? -1e3f : 0.0f, last ? 1e3f : 1.0f);
        const float dist = DistanceSquared(point, joints[i].Plus(d.Scale(t)));
        if (dist < best) best = dist, s = at[i] + t * std::sqrt(len2);
    }
    // past[k]: how far the point has crossed into bone k (1 well beyond its
    // starting joint), so bone k's weight is past[k] - past[k + 1].
    TSkin skin;
    const size_t n = bones.size();
    for (size_t k = 0; k < n; ++k) {
        const float begin = k == 0 ? 1 : SmoothStep((s - at[k]) / blend + 0.5f);
        const float end =
            k + 1 < n && k + 1 < joints.size() ? SmoothStep((s - at[k + 1]) / blend + 0.5f) : 0;
        skin.Add(bones[k], begin - end);
    }
    return skin;
}

} // namespace datagen
