/*
 * Turns key state into changes to TLoopState for the main loop. Keys are read through TKeyQuery,
 * so a test can supply them instead of the platform. StepModeKeys handles Enter first, then the
 * keys of the mode it leaves set; zoom and orbit are separate steps. Continuous movements are
 * scaled by appspeed.
 */
#include "loop_state.h"

#include "vantor.h"

#include <cmath>

using namespace vantor;

namespace tamblor {

namespace {

// Shared step for frame speed (per press) and zoom (per frame, times appspeed).
constexpr float kStep = 0.1f;

// Up and Down are only asked for while Up was not hit, so presses of Down
// made meanwhile wait for the next poll.
bool StepClipKeys(TLoopState& s, TKeyQuery& keys, int clipcount) {
    if (keys.KeyHit(KEY_UP)) {
        // On the last clip Up changes nothing and asks for no reselect.
        if (s.AnimIndex + 1 >= clipcount) return false;
        s.AnimIndex += 1;
        return true;
    }
    if (keys.KeyHit(KEY_DOWN)) {
        // Down always asks for a reselect, even at clip 0, where the index stays 0.
        s.AnimIndex = s.AnimIndex - 1 > 0 ? s.AnimIndex - 1 : 0;
        return true;
    }
    return false;
}

void StepFrameKeys(TLoopState& s, TKeyQuery& keys, float appspeed) {
    if (keys.KeyHit(KEY_NUMPAD8)) {
        // Whole-frame stepping: 2.7 becomes 3.0 on Numpad 8, and 1.0 on Numpad 5; 0.4 goes to 0.
        s.Frame = std::trunc(s.Frame) + 1.0f;
    } else if (keys.KeyHit(KEY_NUMPAD5)) {
        float whole = std::trunc(s.Frame);
        s.Frame = whole - 1.0f > 0.0f ? whole - 1.0f : 0.0f;
    }

    // E.g. FrameSpeed 0.5 at appspeed 2 scrubs 1.0 frame per loop pass while Up or Down is held.
    float scrub = s.FrameSpeed * appspeed;
    if (keys.KeyDown(KEY_UP)) {
        s.Frame += scrub;
    } else if (keys.KeyDown(KEY_DOWN)) {
        s.Frame = s.Frame - scrub > 0.0f ? s.Frame - scrub : 0.0f;
    }

    if (keys.KeyHit(KEY_NUMADD)) {
        s.FrameSpeed += kStep;
    } else if (keys.KeyHit(KEY_NUMSUBTRACT)) {
        s.FrameSpeed = s.FrameSpeed - kStep > 0.0f ? s.FrameSpeed - kStep : 0.0f;
    }
}

} // namespace

int TPlatformKeys::KeyHit(int key) {
    return vantor::KeyHit(key);
}
int TPlatformKeys::KeyDown(int key) {
    return vantor::KeyDown(key);
}

bool StepModeKeys(TLoopState& state, TKeyQuery& keys, float appspeed, int clipcount) {
    // The toggle runs before the mode test, so the pressing frame already uses the new mode's
    // keys.
    if (keys.KeyHit(KEY_ENTER)) state.ViewMode = state.ViewMode == VIEW_ANIMATION ? 1 : 0;
    if (state.ViewMode == VIEW_ANIMATION) return StepClipKeys(state, keys, clipcount);
    StepFrameKeys(state, keys, appspeed);
    return false;
}

void StepZoomKeys(TLoopState& s, TKeyQuery& keys, float appspeed) {
    // Because the bound is tested first, 9.95 plus 0.1 at appspeed 1 ends at 10.05.
    if (keys.KeyDown(KEY_S) && s.CameraDistance < 10.0f) {
        s.CameraDistance += kStep * appspeed;
    } else if (keys.KeyDown(KEY_W) && s.CameraDistance > 1.0f) {
        s.CameraDistance -= kStep * appspeed;
    }
}

std::optional<float> OrbitTurn(TKeyQuery& keys, float appspeed) {
    if (keys.KeyDown(KEY_A)) return -1.0f * appspeed;
    if (keys.KeyDown(KEY_D)) return 1.0f * appspeed;
    return std::nullopt;
}

// Distance 3 gives height 2.5.
float CameraHeight(float distance) {
    return 1.0f + distance / 2.0f;
}

} // namespace tamblor
