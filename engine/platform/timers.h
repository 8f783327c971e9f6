#pragma once
// Periodic timers counted on one timer thread, and the millisecond counter.

#include "core/object.h"

namespace vantor {

// Most timers that can run at once in the process.
constexpr int MAX_TIMERS = 16;

class TTimer : public TObject {
  public:
    ~TTimer() override;

    // Periods elapsed since the timer was created (frozen once stopped).
    int Ticks() const;
    // Ends the timer and frees its slot for another one.
    void Stop();
    // Milliseconds per tick.
    int Period() const { return period_; }

  private:
    friend Ref<TTimer> CreateTimer(float hertz);
    TTimer(int slot, int period) : slot_(slot), period_(period) {}

    int slot_;
    int period_;
    int stoppedticks_ = 0;
};

// A timer ticking every trunc(1000 / hertz) milliseconds (at least 1); null
// when hertz is not positive or MAX_TIMERS timers are already running.
Ref<TTimer> CreateTimer(float hertz);

// Milliseconds since the process started.
int Millisecs();

} // namespace vantor
