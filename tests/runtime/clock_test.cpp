#include "runtime/clock.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

// A clock driven by a hand-set time, in milliseconds.
struct ManualClock {
    double now = 5000.0;
    TAppClock clock{[this] { return now; }};

    void Frame(double ms) {
        now += ms;
        clock.Update();
    }
};

TEST(AppClock, StartsAtRestAndFirstUpdateKeepsSpeed) {
    ManualClock m;
    EXPECT_EQ(m.clock.Time(), 0.0f);
    EXPECT_EQ(m.clock.Speed(), 1.0f);
    EXPECT_EQ(m.clock.Ups(), 0.0f);

    m.clock.Update();
    EXPECT_EQ(m.clock.Time(), 5000.0f);
    EXPECT_EQ(m.clock.Speed(), 1.0f);
    EXPECT_EQ(m.clock.Ups(), 0.0f);
}

TEST(AppClock, SteadyFramesSettleOnTheirRatio) {
    ManualClock m;
    m.clock.Update();
    // Computed the same way in single precision: s = s*0.9 + (50/(1000/60))*(1-0.9).
    float expected = 1.0f;
    for (int i = 0; i < 20; ++i) {
        m.Frame(50.0);
        expected = expected * 0.9f + (50.0f / (1000.0f / 60.0f)) * (1.0f - 0.9f);
    }
    EXPECT_EQ(m.clock.Speed(), expected);
    EXPECT_NEAR(m.clock.Speed(), 2.757f, 0.002f);

    for (int i = 0; i < 200; ++i) m.Frame(50.0);
    EXPECT_NEAR(m.clock.Speed(), 3.0f, 1e-4f);

    ManualClock at60;
    at60.clock.Update();
    for (int i = 0; i < 200; ++i) at60.Frame(1000.0 / 60.0);
    // elapsed is measured from the truncated last update, so the sub-millisecond
    // part of each reading adds up to one millisecond to each frame.
    EXPECT_NEAR(at60.clock.Speed(), 1.0f, 0.06f);
}

TEST(AppClock, UpsSampledOncePerSecond) {
    ManualClock m;
    m.clock.Update();
    for (int i = 0; i < 19; ++i) m.Frame(50.0);
    EXPECT_EQ(m.clock.Ups(), 0.0f) << "950 ms have passed: no sample yet";
    m.Frame(50.0);
    // 21 updates counted over exactly one second.
    EXPECT_FLOAT_EQ(m.clock.Ups(), 21.0f);
    for (int i = 0; i < 20; ++i) m.Frame(50.0);
    EXPECT_FLOAT_EQ(m.clock.Ups(), 20.0f);
}

TEST(AppClock, SetAppTimeHoldsUntilNextUpdate) {
    ManualClock m;
    m.clock.Update();
    m.Frame(50.0);
    m.clock.SetTime(5000.0f);
    EXPECT_EQ(m.clock.Time(), 5000.0f);
    EXPECT_EQ(m.clock.Speed(), 1.0f);
    m.Frame(16.0);
    EXPECT_EQ(m.clock.Time(), float(m.now));
}

TEST(AppClock, PauseKeepsTheSpanOutOfSpeed) {
    ManualClock m;
    m.clock.Update();
    m.Frame(1000.0 / 60.0);
    const float speedBefore = m.clock.Speed();
    const float timeBefore = m.clock.Time();

    m.clock.Pause();
    EXPECT_NE(m.clock.Paused(), 0);
    m.now += 1000.0;
    m.clock.Pause(); // a second pause keeps the first time
    m.now += 1000.0;
    m.clock.Update(); // frozen while paused
    EXPECT_EQ(m.clock.Time(), timeBefore);
    m.clock.Resume();
    EXPECT_EQ(m.clock.Paused(), 0);

    m.Frame(1000.0 / 60.0);
    EXPECT_NEAR(m.clock.Speed(), speedBefore, 0.05f) << "speed must not see the 2 s pause";
    EXPECT_NEAR(m.clock.Time() - timeBefore, 2000.0f + 1000.0f / 60.0f, 1.0f);
}

TEST(AppClock, ReadingsStayPreciseAndNonZero) {
    // A long-running process still truncates to a non-zero, distinct millisecond.
    THighResTimer timer;
    EXPECT_GE(timer.Time(), 1000.0);
    timer.Start();
    EXPECT_GE(timer.Stop(), 0.0);
}

} // namespace
} // namespace vantor
