/*
 * Tests the demo's per-frame input logic, driven by FakeKeys: StepModeKeys handles Enter, clip
 * selection, frame stepping and frame speed; StepZoomKeys changes the camera distance; and
 * OrbitTurn returns the orbit angle. Each of them scales its steps by the app speed it is given.
 * FakeKeys returns and clears queued presses only when KeyHit is asked for that key, so a key left
 * unasked stays queued for a later step, which several tests rely on.
 */
#include "fake_keys.h"
#include "loop_state.h"

#include "vantor.h"

#include <gtest/gtest.h>

namespace tamblor {
namespace {

using namespace vantor;
using test::FakeKeys;

TLoopState AnimationMode(int index) {
    TLoopState s;
    s.ViewMode = VIEW_ANIMATION;
    s.AnimIndex = index;
    return s;
}

// At the default distance of 3, CameraHeight gives 2.5.
TEST(LoopState, StartsInFrameModeWithTheDocumentedValues) {
    TLoopState s;
    EXPECT_EQ(s.ViewMode, VIEW_FRAME);
    EXPECT_EQ(s.AnimIndex, 0);
    EXPECT_EQ(s.Frame, 0.0f);
    EXPECT_EQ(s.FrameSpeed, 0.5f);
    EXPECT_EQ(s.CameraDistance, 3.0f);
    EXPECT_EQ(CameraHeight(s.CameraDistance), 2.5f);
}

// Each Enter toggles the mode, and the frame set beforehand survives both toggles.
TEST(LoopState, EnterTogglesTheModeAndResetsNothing) {
    TLoopState s;
    s.Frame = 7.25f;
    FakeKeys keys;
    StepModeKeys(s, keys.Hit(KEY_ENTER), 1.0f, 3);
    EXPECT_EQ(s.ViewMode, VIEW_ANIMATION);
    StepModeKeys(s, keys.Hit(KEY_ENTER), 1.0f, 3);
    EXPECT_EQ(s.ViewMode, VIEW_FRAME);
    EXPECT_EQ(s.Frame, 7.25f);
}

// Up selects the next clip only when one exists, so it does nothing on the last clip or with no
// clips. Down at clip 0 still reports a selection and keeps index 0.
TEST(LoopState, ClipSelectionAtBothEnds) {
    const struct {
        int index, clips, key;
        bool select;
        int after;
    } cases[] = {
        {0, 3, KEY_UP, true, 1},   {2, 3, KEY_UP, false, 2}, // last clip: nothing happens
        {0, 0, KEY_UP, false, 0},  {2, 3, KEY_DOWN, true, 1},
        {1, 3, KEY_DOWN, true, 0}, {0, 3, KEY_DOWN, true, 0}, // clip 0 is selected again
    };
    for (const auto& c : cases) {
        TLoopState s = AnimationMode(c.index);
        FakeKeys keys;
        EXPECT_EQ(StepModeKeys(s, keys.Hit(c.key), 1.0f, c.clips), c.select) << c.index;
        EXPECT_EQ(s.AnimIndex, c.after) << c.index;
    }
}

// With Up and Down both queued, only Up acts, and Down stays queued. Frame mode never asks KeyHit
// for either key, so both remain queued; back in animation mode the kept Up moves the index from 0
// to 1.
TEST(LoopState, DownWaitsWhileUpWasHitAndFrameModeNeverAsksForEither) {
    TLoopState s = AnimationMode(1);
    FakeKeys keys;
    keys.Hit(KEY_UP).Hit(KEY_DOWN);
    StepModeKeys(s, keys, 1.0f, 3);
    EXPECT_EQ(s.AnimIndex, 2);
    EXPECT_EQ(keys.hits[KEY_DOWN], 1);

    s.ViewMode = VIEW_FRAME;
    keys.Hit(KEY_UP);
    StepModeKeys(s, keys, 1.0f, 3);
    EXPECT_EQ(keys.hits[KEY_UP], 1);
    EXPECT_EQ(keys.hits[KEY_DOWN], 1);

    // Back in animation mode, the Up kept from frame mode advances once.
    s.ViewMode = VIEW_ANIMATION;
    s.AnimIndex = 0;
    StepModeKeys(s, keys, 1.0f, 3);
    EXPECT_EQ(s.AnimIndex, 1);
}

// The fractional part is dropped first, then the frame steps by one and is clamped at 0. For
// example, 5.5 becomes 5 and then 4, while 0.4 becomes 0 and then -1, clamped to 0.
TEST(LoopState, NumpadStepsTheWholeFrame) {
    const struct {
        float frame;
        int key;
        float after;
    } cases[] = {
        {0.0f, KEY_NUMPAD8, 1.0f}, {2.75f, KEY_NUMPAD8, 3.0f}, {5.5f, KEY_NUMPAD5, 4.0f},
        {2.0f, KEY_NUMPAD5, 1.0f}, {1.9f, KEY_NUMPAD5, 0.0f},  {0.4f, KEY_NUMPAD5, 0.0f},
    };
    for (const auto& c : cases) {
        TLoopState s;
        s.Frame = c.frame;
        FakeKeys keys;
        StepModeKeys(s, keys.Hit(c.key), 1.0f, 0);
        EXPECT_EQ(s.Frame, c.after) << c.frame;
    }
}

// A held Up adds FrameSpeed × app speed: 0.5 × 2 = 1, then 0.5 × 0.5 = 0.25, giving 1.25. A held
// Down never goes below 0.
TEST(LoopState, HeldUpAndDownScrubByFrameSpeedTimesAppSpeed) {
    TLoopState s;
    FakeKeys keys;
    keys.Hold(KEY_UP);
    StepModeKeys(s, keys, 2.0f, 0);
    EXPECT_EQ(s.Frame, 1.0f);
    StepModeKeys(s, keys, 0.5f, 0);
    EXPECT_EQ(s.Frame, 1.25f);

    keys.held = {KEY_DOWN};
    for (int i = 0; i < 10; ++i) {
        StepModeKeys(s, keys, 1.0f, 0);
        ASSERT_GE(s.Frame, 0.0f);
    }
    EXPECT_EQ(s.Frame, 0.0f);
}

// Minus from 0.1 lands exactly on 0 and stays there. Each Plus must match a float sum that adds
// 0.1 one step at a time, reaching more than 2.9 after 30 presses.
TEST(LoopState, FrameSpeedStepsByATenthAndStopsAtExactlyZero) {
    TLoopState s;
    FakeKeys keys;
    s.FrameSpeed = 0.1f;
    StepModeKeys(s, keys.Hit(KEY_NUMSUBTRACT), 1.0f, 0);
    EXPECT_EQ(s.FrameSpeed, 0.0f);
    StepModeKeys(s, keys.Hit(KEY_NUMSUBTRACT), 1.0f, 0);
    EXPECT_EQ(s.FrameSpeed, 0.0f);

    float expected = 0.0f;
    for (int i = 0; i < 30; ++i) {
        StepModeKeys(s, keys.Hit(KEY_NUMADD), 1.0f, 0);
        expected += 0.1f;
        ASSERT_EQ(s.FrameSpeed, expected);
    }
    EXPECT_GT(s.FrameSpeed, 2.9f);
}

TEST(LoopState, ZoomTestsItsBoundBeforeTheStep) {
    TLoopState s;
    FakeKeys keys;
    keys.Hold(KEY_S);
    s.CameraDistance = 9.95f;
    StepZoomKeys(s, keys, 1.0f);
    EXPECT_GT(s.CameraDistance, 10.0f);
    StepZoomKeys(s, keys, 1.0f);
    EXPECT_EQ(s.CameraDistance, 9.95f + 0.1f);

    keys.held = {KEY_W};
    s.CameraDistance = 1.05f;
    StepZoomKeys(s, keys, 1.0f);
    EXPECT_LT(s.CameraDistance, 1.0f);
    float below = s.CameraDistance;
    StepZoomKeys(s, keys, 1.0f);
    EXPECT_EQ(s.CameraDistance, below);

    // S held at the bound lets W zoom in.
    keys.held = {KEY_S, KEY_W};
    s.CameraDistance = 10.5f;
    StepZoomKeys(s, keys, 2.0f);
    EXPECT_EQ(s.CameraDistance, 10.5f - 0.1f * 2.0f);
}

// No key gives 0, and D turns by the app speed in degrees. With both A and D held, the turn is the
// negative one.
TEST(LoopState, OrbitTurnsOneDegreePerReferenceFrame) {
    FakeKeys keys;
    EXPECT_FALSE(OrbitTurn(keys, 1.0f));
    keys.Hold(KEY_D);
    EXPECT_EQ(OrbitTurn(keys, 1.5f), 1.5f);
    keys.Hold(KEY_A);
    EXPECT_EQ(OrbitTurn(keys, 2.0f), -2.0f);
}

} // namespace
} // namespace tamblor
