/*
 * Checks the text lines HudLines builds from the loop state, the frame rate and an optional clip
 * frame range, each line a vertical offset paired with its text. Frame mode lists FPS, frame and
 * speed, then the controls, with a gap at offset 60. Animation mode lists the clip's frames and
 * index, with no gap, and shows only the FPS line when there is no clip. Numbers are written with
 * nine digits, so the float nearest 59.9 prints as 59.9000015.
 */
#include "hud.h"

#include <gtest/gtest.h>

namespace tamblor {
namespace {

// A default state with frame rate 0 shows frame 0 and the starting speed of 0.5.
TEST(Hud, FrameModeLinesAtStart) {
    std::vector<THudLine> expected = {
        {0, "FPS: 0.00000000"},
        {20, "Frame: 0.00000000"},
        {40, "Speed: 0.500000000"},
        {80, "Controls"},
        {100, "WASD => Camera Control."},
        {120, "UP/DOWN => Frames Control (Fast)."},
        {140, "Numpad 8/5 => Frames Control (Slow)."},
        {160, "Numpad +/. => Frame Speed Control."},
        {180, "Enter => Change to animation mode."},
    };
    EXPECT_EQ(HudLines(TLoopState{}, 0.0f, std::nullopt), expected);
}

TEST(Hud, AnimationModeShowsTheSelectedClip) {
    TLoopState s;
    s.ViewMode = VIEW_ANIMATION;
    s.AnimIndex = 2;
    std::vector<THudLine> expected = {
        {0, "FPS: 59.9000015"},
        {20, "Frames: 12-40"},
        {40, "Animation: 2"},
        {60, "Controls"},
        {80, "WASD => Camera Control."},
        {100, "UP/DOWN => Change Animation."},
        {120, "Enter => Change to frame mode."},
    };
    EXPECT_EQ(HudLines(s, 59.9f, TClipFrames{12, 40}), expected);
}

// Without a clip range, animation mode drops every line but the frame rate.
TEST(Hud, AnimationModeWithoutAClipShowsOnlyTheFrameRate) {
    TLoopState s;
    s.ViewMode = VIEW_ANIMATION;
    EXPECT_EQ(HudLines(s, 60.0f, std::nullopt), (std::vector<THudLine>{{0, "FPS: 60.0000000"}}));
}

} // namespace
} // namespace tamblor
