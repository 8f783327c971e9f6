#pragma once
// The main loop's per-frame decisions as plain functions over its state and
// a key source, so that they can be driven without a window.

#include <optional>

namespace tamblor {

// Globals changed by the main loop, with their start values.
struct TLoopState {
    int ViewMode = 1; // 0 animation mode, 1 frame mode
    int AnimIndex = 0;
    float Frame = 0.0f;
    float FrameSpeed = 0.5f;
    float CameraDistance = 3.0f;
};

enum ViewModes { VIEW_ANIMATION = 0, VIEW_FRAME = 1 };

// Where the loop reads its keys from.
class TKeyQuery {
  public:
    virtual ~TKeyQuery() = default;
    virtual int KeyHit(int key) = 0;
    virtual int KeyDown(int key) = 0;
};

// The platform's keyboard.
class TPlatformKeys : public TKeyQuery {
  public:
    int KeyHit(int key) override;
    int KeyDown(int key) override;
};

// Enter and the keys of the current mode, in the loop's order. Returns true
// when the clip at AnimIndex must be (re)selected.
bool StepModeKeys(TLoopState& state, TKeyQuery& keys, float appspeed, int clipcount);
// S and W: zoom; the bound is tested before the step.
void StepZoomKeys(TLoopState& state, TKeyQuery& keys, float appspeed);
// A and D: the camera pivot's turn about Y in degrees, if any.
std::optional<float> OrbitTurn(TKeyQuery& keys, float appspeed);
// The camera's height above its pivot.
float CameraHeight(float distance);

} // namespace tamblor
