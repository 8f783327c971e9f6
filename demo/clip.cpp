#include "clip.h"

namespace tamblor {

vantor::Ref<TAnimation> TAnimation::Create(const std::string& name, int start, int end, int flags,
                                           float speed) {
    vantor::Ref<TAnimation> anim = vantor::MakeRef<TAnimation>();
    anim->Name = name;
    anim->StartFrame = start;
    anim->EndFrame = end;
    anim->Flags = flags;
    anim->Speed = speed;
    anim->Reset();
    return anim;
}

void TAnimation::Reset() {
    CurrentFrame = static_cast<float>(StartFrame);
}

void TAnimation::Advance(float appspeed) {
    float next = CurrentFrame + Speed * appspeed;
    if (next < static_cast<float>(EndFrame)) {
        CurrentFrame = next;
        return;
    }
    // A looping clip never shows its end frame and drops the overshoot.
    CurrentFrame = static_cast<float>(EndFrame);
    if (Flags & CLIP_PLAYONCE) return;
    Reset();
    LoopCount += 1;
}

void TAnimation::Play(vantor::TEntity* entity) {
    Advance(vantor::AppSpeed());
    Debug(entity, CurrentFrame);
}

void TAnimation::Debug(vantor::TEntity* entity, float frame) {
    // A character whose mesh failed to load has nothing to pose.
    if (entity) vantor::Animate(entity, frame, 1.0f, 0, 1);
}

} // namespace tamblor
