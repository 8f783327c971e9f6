/*
 * Wraps the engine's periodic timer behind TBlinkTimer and steps the eyelid through its states:
 * NextEyeLidState cycles 0, 1, 2, 3 and back to 0, sending any out-of-range state to 0, and
 * EyeLidPauseHertz gives state 1 a random rest and every other state a fixed 20 Hz, 50 ms step.
 */
#include "blink.h"

namespace tamblor {

namespace {

constexpr int kRestingState = 1;
constexpr float kBlinkStepHertz = 20.0f;

class TPlatformBlinkTimer : public TBlinkTimer {
  public:
    explicit TPlatformBlinkTimer(vantor::Ref<vantor::TTimer> timer) : timer_(std::move(timer)) {}
    int Ticks() override { return timer_->Ticks(); }
    void Stop() override { timer_->Stop(); }

  private:
    vantor::Ref<vantor::TTimer> timer_;
};

} // namespace

vantor::Ref<TBlinkTimer> CreatePlatformBlinkTimer(float hertz) {
    vantor::Ref<vantor::TTimer> timer = vantor::CreateTimer(hertz);
    if (!timer) return nullptr;
    return vantor::MakeRef<TPlatformBlinkTimer>(std::move(timer));
}

int NextEyeLidState(int state) {
    return state >= 0 && state < EYELID_STATES - 1 ? state + 1 : 0;
}

float EyeLidPauseHertz(int state) {
    return state == kRestingState ? EyeLidRestHertz() : kBlinkStepHertz;
}

float EyeLidRestHertz() {
    // For example a draw of 2000 gives 0.5 Hz, a rest of 2 s.
    return 1000.0f / static_cast<float>(vantor::Rand(1000, 4000));
}

} // namespace tamblor
