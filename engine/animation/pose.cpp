#include "animation/animation.h"
#include "animation/animation_api.h"
#include "scene/entity.h"

#include <algorithm>
#include <cmath>

namespace vantor {

namespace {

// frame modulo period into [0, period): a negative frame counts back from
// the cycle's end, and a value that cannot be placed (infinite, NaN) is 0.
float WrapFrame(float frame, int period) {
    if (!std::isfinite(frame)) return 0;
    const float p = static_cast<float>(period);
    // Children mostly get a frame their parent already reduced.
    if (frame >= 0 && frame < p) return frame;
    float r = std::fmod(frame, p);
    if (r < 0) r += p;
    // A tiny negative remainder rounds up to the period, the start of the next cycle.
    return r < p ? r : 0.0f;
}

struct TKeyPose {
    TVec3 position;
    TQuat rotation;
};

TKeyPose KeyAt(const float* keys) {
    return {{keys[0], keys[1], keys[2]}, {keys[3], keys[4], keys[5], keys[6]}};
}

const TSequence* SequenceOf(const TEntity& e, int sequence) {
    const TAnimation* animation = FindAnimation(e);
    if (!animation || sequence < 0 || sequence >= static_cast<int>(animation->sequences.size()))
        return nullptr;
    const TSequence* s = animation->sequences[static_cast<size_t>(sequence)].get();
    return s && s->CountFrames() > 0 ? s : nullptr;
}

// Poses one entity; returns the frame as its own sequence reduced it.
float PoseEntity(TEntity& e, float frame, float blend, int sequence) {
    const TSequence* s = SequenceOf(e, sequence);
    if (!s) return frame;
    const int n = s->CountFrames();
    int a = 0, b = 0;
    float t = 0;
    if (n > 1) {
        frame = WrapFrame(frame, n - 1);
        a = std::clamp(static_cast<int>(std::floor(frame)), 0, n - 1);
        t = frame - static_cast<float>(a);
        b = t > 0 ? (a + 1) % n : a;
    }
    const float* keys = s->animkeys.data();
    TKeyPose pose = KeyAt(keys + 7 * static_cast<size_t>(a));
    // t = 0 would give key a exactly: skip the blend and its slerp.
    if (t > 0) {
        const TKeyPose next = KeyAt(keys + 7 * static_cast<size_t>(b));
        pose.position = pose.position.Blend(next.position, t);
        pose.rotation = pose.rotation.Slerp(next.rotation, t);
    }
    if (blend < 1) {
        pose.position = e.position.Blend(pose.position, blend);
        pose.rotation = e.quaternion.Slerp(pose.rotation, blend);
    }
    e.position = pose.position;
    e.quaternion = pose.rotation;
    return frame;
}

void PoseTree(TEntity& e, float frame, float blend, int sequence, int recursive) {
    frame = PoseEntity(e, frame, blend, sequence);
    if (!recursive) return;
    // A hidden child keeps its pose, and so does everything below it.
    e.kids.ForEach([&](TEntity* kid) {
        if (!kid->_hidden) PoseTree(*kid, frame, blend, sequence, 1);
    });
}

} // namespace

void SetFrame(TEntity* entity, float frame, float blend, int sequence, int recursive, int update) {
    if (!entity || !entity->valid) return;
    PoseTree(*entity, frame, blend, sequence, recursive);
    // Every bone below writes its skinning matrix as its own matrix updates,
    // so a separate UpdateAnimationMatrix pass would only repeat the writes.
    if (update) entity->UpdateMatrix(1);
}

void Animate(TEntity* entity, float frame, float blend, int sequence, int recursive) {
    SetFrame(entity, frame, blend, sequence, recursive, 1);
}

} // namespace vantor
