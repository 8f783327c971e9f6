#include "platform/timers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace vantor {
namespace {

using namespace std::chrono_literals;

// Polls until the timer reaches ticks, for at most limit; returns the time
// since start.
std::chrono::steady_clock::duration WaitForTicks(const TTimer& timer, int ticks,
                                                 std::chrono::milliseconds limit,
                                                 std::chrono::steady_clock::time_point start) {
    while (timer.Ticks() < ticks && std::chrono::steady_clock::now() - start < limit)
        std::this_thread::sleep_for(2ms);
    return std::chrono::steady_clock::now() - start;
}

TEST(Timers, PeriodIsTruncatedMilliseconds) {
    const struct {
        float hertz;
        int period;
    } cases[] = {{20, 50}, {60, 16}, {3, 333}, {0.5f, 2000}, {5000, 1}};
    for (const auto& c : cases) {
        Ref<TTimer> timer = CreateTimer(c.hertz);
        ASSERT_TRUE(timer);
        EXPECT_EQ(timer->Period(), c.period) << c.hertz;
    }
}

TEST(Timers, NonPositiveFrequenciesAreRefused) {
    EXPECT_FALSE(CreateTimer(0));
    EXPECT_FALSE(CreateTimer(-5));
}

TEST(Timers, TicksFollowThePeriodAndStopFreezesThem) {
    // Counted from before the timer exists: a busy machine may run its
    // thread late, never early.
    const auto made = std::chrono::steady_clock::now();
    Ref<TTimer> timer = CreateTimer(100); // 10 ms
    ASSERT_TRUE(timer);
    auto took = WaitForTicks(*timer, 5, 5s, made);
    ASSERT_GE(timer->Ticks(), 5);
    // Five ticks cannot come before five periods have passed.
    EXPECT_GE(took + 2ms, 50ms);

    timer->Stop();
    int frozen = timer->Ticks();
    std::this_thread::sleep_for(40ms);
    EXPECT_EQ(timer->Ticks(), frozen);
}

TEST(Timers, SixteenRunAtOnceAndStoppingOneFreesItsSlot) {
    std::vector<Ref<TTimer>> timers;
    for (int i = 0; i < MAX_TIMERS; ++i) {
        timers.push_back(CreateTimer(10));
        ASSERT_TRUE(timers.back()) << i;
    }
    EXPECT_FALSE(CreateTimer(10));

    timers[3]->Stop();
    Ref<TTimer> again = CreateTimer(10);
    EXPECT_TRUE(again);
    EXPECT_FALSE(CreateTimer(10));

    // Releasing the last handle frees the slot too.
    again = nullptr;
    EXPECT_TRUE(CreateTimer(10));
}

TEST(Timers, MillisecsCountsFromProcessStart) {
    int first = Millisecs();
    EXPECT_GE(first, 0);
    std::this_thread::sleep_for(20ms);
    EXPECT_GE(Millisecs() - first, 19);
}

} // namespace
} // namespace vantor
