/*
 * Lays a scene's animations end to end on one timeline at kFramesPerSecond. The constructor
 * records each clip's start and frame count and files every channel under its node name, one entry
 * per animation. Keys samples a node at every frame of every clip in clip order, taking the
 * channel where there is one and the rest transform otherwise. The rest matrix is decomposed so
 * scale, rotation and position each fall back to rest on their own when a channel has no keys of
 * that kind. The scene is held by reference and read again in Keys, so it must outlive the
 * timeline.
 */
#include "timeline.h"

#include "ai_math.h"

#include <algorithm>
#include <cmath>

namespace fbx2gmf {

namespace {

// The key pair around time t and the blend between them.
template <class TKey>
std::pair<const TKey*, float> Around(const TKey* keys, unsigned n, double t, const TKey** next) {
    const TKey* end = keys + n;
    // Keys must be sorted by time. With keys at 0 and 10 and t = 4, after is key 10 and the blend
    // is 0.4. Times before the first key or past the last clamp to that key with blend 0.
    const TKey* after =
        std::upper_bound(keys, end, t, [](double time, const TKey& k) { return time < k.mTime; });
    if (after == keys) {
        *next = keys;
        return {keys, 0.0f};
    }
    if (after == end) {
        *next = end - 1;
        return {end - 1, 0.0f};
    }
    const TKey* before = after - 1;
    *next = after;
    const double span = after->mTime - before->mTime;
    // Two keys at the same time give span 0, and blend 0 avoids dividing by it.
    return {before, span > 0 ? static_cast<float>((t - before->mTime) / span) : 0.0f};
}

aiVector3D Vector(const aiVectorKey* keys, unsigned n, double t, aiVector3D rest) {
    if (n == 0) return rest;
    const aiVectorKey* next = nullptr;
    auto [key, f] = Around(keys, n, t, &next);
    return key->mValue + (next->mValue - key->mValue) * f;
}

aiQuaternion Rotation(const aiQuatKey* keys, unsigned n, double t, aiQuaternion rest) {
    if (n == 0) return rest;
    const aiQuatKey* next = nullptr;
    auto [key, f] = Around(keys, n, t, &next);
    aiQuaternion q;
    aiQuaternion::Interpolate(q, key->mValue, next->mValue, f);
    // The quaternion blend is normalised again before it goes into a matrix.
    return q.Normalize();
}

aiMatrix4x4 Sample(const aiNodeAnim& c, double t, const aiMatrix4x4& rest) {
    aiVector3D scale, position;
    aiQuaternion rotation;
    rest.Decompose(scale, rotation, position);
    return aiMatrix4x4(Vector(c.mScalingKeys, c.mNumScalingKeys, t, scale),
                       Rotation(c.mRotationKeys, c.mNumRotationKeys, t, rotation),
                       Vector(c.mPositionKeys, c.mNumPositionKeys, t, position));
}

double TicksPerSecond(const aiAnimation& a) {
    // Assimp's own rule for files that give no rate.
    return a.mTicksPerSecond > 0 ? a.mTicksPerSecond : 25.0;
}

} // namespace

TTimeline::TTimeline(const aiScene& scene) : scene_(scene) {
    for (unsigned i = 0; i < scene.mNumAnimations; ++i) {
        const aiAnimation& a = *scene.mAnimations[i];
        // Key times written as float seconds land a hair before a frame.
        const double seconds = std::max(0.0, a.mDuration) / TicksPerSecond(a);
        TClip clip{a.mName.length ? a.mName.C_Str() : "Animation" + std::to_string(i + 1), frames_,
                   static_cast<int>(std::floor(seconds * kFramesPerSecond + 1e-3)) + 1};
        frames_ += clip.frames;
        clips_.push_back(clip);
        for (unsigned c = 0; c < a.mNumChannels; ++c) {
            auto& list = channels_[a.mChannels[c]->mNodeName.C_Str()];
            // Each node's list holds one entry per animation, null where that animation leaves the
            // node alone. A second channel for the same node in one animation replaces the first.
            list.resize(scene.mNumAnimations, nullptr);
            list[i] = a.mChannels[c];
        }
    }
}

std::vector<vantor::TMat4> TTimeline::Keys(const aiNode& node, const aiMatrix4x4& before,
                                           bool always) const {
    static const std::vector<const aiNodeAnim*> none;
    auto found = channels_.find(node.mName.C_Str());
    // Without always, an unanimated node yields no keys. With it, the empty list makes every frame
    // use the rest transform.
    if (found == channels_.end() && !always) return {};
    const std::vector<const aiNodeAnim*>& channels =
        found == channels_.end() ? none : found->second;
    std::vector<vantor::TMat4> keys;
    keys.reserve(frames_);
    for (size_t i = 0; i < clips_.size(); ++i) {
        const aiNodeAnim* channel = i < channels.size() ? channels[i] : nullptr;
        // Ticks per frame: at 25 ticks per second, frame 3 of a clip is sampled at 2.5 ticks.
        const double ticks = TicksPerSecond(*scene_.mAnimations[i]) / kFramesPerSecond;
        for (int f = 0; f < clips_[i].frames; ++f) {
            const aiMatrix4x4 local =
                channel ? Sample(*channel, f * ticks, node.mTransformation) : node.mTransformation;
            // before multiplies on the left, so it acts after the node's local transform.
            keys.push_back(ToMat4(before * local));
        }
    }
    return keys;
}

} // namespace fbx2gmf
