#include "runtime/clock.h"

#include <chrono>

namespace vantor {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Readings count from the process start plus one second: a float then keeps
// sub-millisecond precision for days, and trunc(reading) is never 0, which
// the clock uses to mean "no update yet" and "not paused".
constexpr double kClockOriginMs = 1000.0;

SteadyClock::time_point ProcessStart() {
    static const SteadyClock::time_point start = SteadyClock::now();
    return start;
}

// The start is fixed before the reading: the first call must not read the
// clock before the start exists, which would put that reading before it.
long long CounterNow() {
    const SteadyClock::time_point start = ProcessStart();
    return (SteadyClock::now() - start).count();
}

double CounterToMs(long long ticks) {
    return double(ticks) * double(SteadyClock::period::num) * 1000.0 /
           double(SteadyClock::period::den);
}

} // namespace

double THighResTimer::Time() const {
    return CounterToMs(CounterNow()) + kClockOriginMs;
}

void THighResTimer::Start() {
    StartTime = CounterNow();
}

double THighResTimer::Stop() {
    StopTime = CounterNow();
    return CounterToMs(StopTime - StartTime);
}

TAppClock::TAppClock(TimeSource source) : source_(std::move(source)) {}

double TAppClock::Now() const {
    if (source_) return source_();
    static const THighResTimer timer;
    return timer.Time();
}

void TAppClock::Update() {
    if (pausedat_ != 0) return;
    const float reference = 1000.0f / 60.0f;
    const float t = float(Now());
    if (lastupdate_ == 0) {
        appspeed_ = 1.0f;
        sampletime_ = t;
    } else {
        const float elapsed = t - float(lastupdate_);
        appspeed_ = appspeed_ * 0.9f + (elapsed / reference) * (1.0f - 0.9f);
    }
    apptime_ = t;
    lastupdate_ = int(t);
    frames_ += 1;
    if (apptime_ - sampletime_ >= 1000.0f) {
        ups_ = float(frames_) / ((apptime_ - sampletime_) / 1000.0f);
        sampletime_ = apptime_;
        frames_ = 0;
    }
}

void TAppClock::SetTime(float t) {
    apptime_ = t;
    appspeed_ = 1.0f;
}

void TAppClock::Pause() {
    if (pausedat_ <= 0) pausedat_ = float(Now());
}

void TAppClock::Resume() {
    if (pausedat_ == 0) return;
    if (lastupdate_ > 0) lastupdate_ += int(float(Now()) - pausedat_);
    pausedat_ = 0;
}

int TAppClock::Paused() const {
    return int(pausedat_);
}

TAppClock& AppClock() {
    static TAppClock clock;
    return clock;
}

void UpdateAppTime() {
    AppClock().Update();
}
float AppTime() {
    return AppClock().Time();
}
float AppSpeed() {
    return AppClock().Speed();
}
float UPS() {
    return AppClock().Ups();
}
void SetAppTime(float t) {
    AppClock().SetTime(t);
}
void PauseApp() {
    AppClock().Pause();
}
void ResumeApp() {
    AppClock().Resume();
}
int AppPaused() {
    return AppClock().Paused();
}

} // namespace vantor
