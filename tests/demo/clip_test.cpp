// Clip playback: looping, holding, and the frame reached at a given speed.

#include "clip.h"

#include <gtest/gtest.h>

#include <vector>

namespace tamblor {
namespace {

// A new clip sits on its start frame and has no loops yet.
TEST(Clip, CreateStartsAtTheStartFrame) {
    vantor::Ref<TAnimation> clip = TAnimation::Create("walk", 12, 40, 0, 0.5f);
    EXPECT_EQ(clip->Name, "walk");
    EXPECT_EQ(clip->CurrentFrame, 12.0f);
    EXPECT_EQ(clip->LoopCount, 0);
}

TEST(Clip, AdvanceLoopsOrHolds) {
    struct Case {
        const char* what;
        int start, end, flags;
        float speed, appspeed;
        std::vector<float> frames; // after each Advance
        int loops;
    };
    // Each Advance adds speed × appspeed. In the first case, 10 goes to 10.5, 11, 11.5, then
    // reaching 12 wraps to 10 and counts a loop. With speed 2, 0 goes to 2, then 4 passes the end
    // of 3 and lands on 0, not 1. Play-once holds at the end frame without counting a loop. An
    // empty range, or one with end before start, wraps and counts on every call.
    const Case cases[] = {
        {"loop drops the end frame", 10, 12, 0, 0.5f, 1.0f, {10.5f, 11, 11.5f, 10, 10.5f}, 1},
        {"play once holds", 10, 12, CLIP_PLAYONCE, 0.5f, 1.0f, {10.5f, 11, 11.5f, 12, 12}, 0},
        {"app speed scales", 0, 3, 0, 0.5f, 2.0f, {1, 2, 0, 1, 2, 0}, 2},
        {"overshoot is dropped", 0, 3, 0, 2.0f, 1.0f, {2, 0, 2}, 1},
        {"empty range wraps every call", 5, 5, 0, 0.5f, 1.0f, {5, 5, 5}, 3},
        {"end before start", 8, 4, 0, 0.5f, 1.0f, {8, 8}, 2},
    };
    for (const Case& c : cases) {
        vantor::Ref<TAnimation> clip = TAnimation::Create("", c.start, c.end, c.flags, c.speed);
        std::vector<float> frames;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            clip->Advance(c.appspeed);
            frames.push_back(clip->CurrentFrame);
        }
        EXPECT_EQ(frames, c.frames) << c.what;
        EXPECT_EQ(clip->LoopCount, c.loops) << c.what;
    }
}

// Play with a null entity still advances the frame, and Debug with a null entity must not fail.
TEST(Clip, PlayingOnNoEntityStillAdvances) {
    vantor::Ref<TAnimation> clip = TAnimation::Create("", 0, 100, 0, 0.5f);
    clip->Play(nullptr);
    EXPECT_GT(clip->CurrentFrame, 0.0f);
    TAnimation::Debug(nullptr, 3.0f);
}

} // namespace
} // namespace tamblor
