#pragma once
// The demo's clip: a named frame range of the character mesh's single
// animation timeline, with its own playback position. Not the engine's
// vantor::TAnimation, which holds keyframes.

#include "vantor.h"

#include "animation/animation_api.h"

#include <string>

namespace tamblor {

// Flags bit: play once and hold the end frame instead of looping.
constexpr int CLIP_PLAYONCE = 1;

class TAnimation : public vantor::TObject {
  public:
    std::string Name;
    int StartFrame = 0;
    int EndFrame = 0;
    float CurrentFrame = 0;
    // Frames per reference frame, scaled by AppSpeed().
    float Speed = 0;
    int LoopCount = 0;
    int Flags = 0;

    static vantor::Ref<TAnimation> Create(const std::string& name, int start, int end, int flags,
                                          float speed);
    void Reset();
    // Moves the position on by Speed * appspeed: a looping clip wraps to its
    // start on reaching EndFrame, a play-once clip holds there.
    void Advance(float appspeed);
    // Advance at AppSpeed(), then pose entity at the new position.
    void Play(vantor::TEntity* entity);
    // Poses entity at any frame of its timeline; a null entity is left alone.
    static void Debug(vantor::TEntity* entity, float frame);
};

} // namespace tamblor
