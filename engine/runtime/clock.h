#pragma once
// The application clock. AppSpeed() scales every frame-rate-independent
// motion: 1.0 at 60 updates a second, 2.0 at 30.

#include <functional>

namespace vantor {

// A high-resolution timer in milliseconds.
class THighResTimer {
public:
    // Milliseconds on the process clock (process start + 1000 ms, so that a
    // reading is never 0 and stays precise as a float for weeks).
    double Time() const;
    void Start();
    // Milliseconds since Start().
    double Stop();

    long long StartTime = 0;
    long long StopTime = 0;
};

// The clock's state and arithmetic, in single precision. The time source is
// injectable so that tests can drive it exactly.
class TAppClock {
public:
    using TimeSource = std::function<double()>;

    explicit TAppClock(TimeSource source = {});

    void Update();
    float Time() const { return apptime_; }
    float Speed() const { return appspeed_; }
    float Ups() const { return ups_; }
    void SetTime(float t);
    void Pause();
    void Resume();
    int Paused() const;

private:
    double Now() const;

    TimeSource source_;
    float apptime_ = 0;
    float appspeed_ = 1.0f;
    int lastupdate_ = 0;
    float pausedat_ = 0;
    int frames_ = 0;
    float sampletime_ = 0;
    float ups_ = 0;
};

// The process-wide clock used by the functions below.
TAppClock& AppClock();

void UpdateAppTime();
float AppTime();
float AppSpeed();
float UPS();
void SetAppTime(float t);
void PauseApp();
void ResumeApp();
int AppPaused();

} // namespace vantor
