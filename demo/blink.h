#pragma once
// The eyelid blink's timing: which texture each blink state shows, how long
// each state lasts, and the timer that measures it.

#include "vantor.h"

#include <array>
#include <functional>

namespace tamblor {

// The pending pause of a blink state. The platform's periodic timer in the
// demo; tests drive their own.
class TBlinkTimer : public vantor::TObject {
  public:
    virtual int Ticks() = 0;
    virtual void Stop() = 0;
};

// A timer ticking at hertz, or null when none can be had (the platform runs
// at most 16 at once).
using TBlinkTimerSource = std::function<vantor::Ref<TBlinkTimer>(float hertz)>;
vantor::Ref<TBlinkTimer> CreatePlatformBlinkTimer(float hertz);

constexpr int EYELID_STATES = 4;
// The number N of the file "EyeLid_N.dds" shown in each state: state 1 is
// the resting look, states 2, 3 and 0 close the lids in turn.
constexpr std::array<int, EYELID_STATES> EyeLidFileOfState = {3, 0, 1, 2};

// The state that follows state when its pause has run out.
int NextEyeLidState(int state);
// Frequency of the timer that starts with entering state: a random rest of
// 1 to 4 seconds before a blink, 50 ms for each step of it.
float EyeLidPauseHertz(int state);
// The rest before a blink: 1000 / n Hz with n random from 1000 to 4000.
float EyeLidRestHertz();

} // namespace tamblor
