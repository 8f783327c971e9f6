/*
 * Hands out up to MAX_TIMERS slots from one service whose background thread, started with the
 * first timer, adds elapsed periods to each active slot's atomic counter. A TTimer holds a slot
 * index until Stop copies the final count into the timer and frees the slot; Ticks reads the live
 * counter or that copy. Millisecs counts from a steady-clock instant taken at static
 * initialisation.
 */
#include "platform/timers.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace vantor {

namespace {

using Clock = std::chrono::steady_clock;

const Clock::time_point kProcessStart = Clock::now();

struct TimerSlot {
    bool active = false;
    Clock::duration period{};
    Clock::time_point due{};
    std::atomic<int> ticks{0};
};

// One thread sleeps until the earliest due slot, adds the periods that have
// passed (so a late wake-up loses no ticks) and sleeps again.
class TimerService {
  public:
    int Start(int periodms) {
        std::lock_guard lock(mutex_);
        for (int i = 0; i < MAX_TIMERS; ++i) {
            TimerSlot& s = slots_[i];
            if (s.active) continue;
            s.active = true;
            s.period = std::chrono::milliseconds(periodms);
            // The first tick comes one period after start, not at once.
            s.due = Clock::now() + s.period;
            s.ticks.store(0);
            if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
            // Makes the thread recompute its earliest due time; otherwise a thread sleeping
            // towards a later slot, or with none, would miss this one.
            wake_.notify_one();
            return i;
        }
        return -1;
    }

    // Frees the slot and returns its final count.
    int Stop(int slot) {
        std::lock_guard lock(mutex_);
        slots_[slot].active = false;
        return slots_[slot].ticks.load();
    }

    // No lock: the counter is atomic.
    int Ticks(int slot) const { return slots_[slot].ticks.load(std::memory_order_relaxed); }

  private:
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            Clock::time_point next = Clock::time_point::max();
            for (const TimerSlot& s : slots_)
                if (s.active && s.due < next) next = s.due;
            // With no active slot, sleeps until Start notifies. Spurious wake-ups are harmless, as
            // Advance counts only due slots.
            if (next == Clock::time_point::max())
                wake_.wait(lock);
            else
                wake_.wait_until(lock, next);
            Advance(Clock::now());
        }
    }

    void Advance(Clock::time_point now) {
        for (TimerSlot& s : slots_) {
            if (!s.active || s.due > now) continue;
            // Every whole period passed counts, so a late wake-up catches up: period 10 ms, due at
            // 100, woken at 125 gives 25/10 + 1 = 3 ticks and the next due at 130.
            auto periods = (now - s.due) / s.period + 1;
            s.ticks.fetch_add(static_cast<int>(periods), std::memory_order_relaxed);
            s.due += periods * s.period;
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::array<TimerSlot, MAX_TIMERS> slots_;
    std::thread thread_;
};

// Never destroyed: timers held in globals may stop after static destruction
// has begun, and the thread must not outlive its service.
TimerService& Service() {
    static TimerService* service = new TimerService;
    return *service;
}

} // namespace

TTimer::~TTimer() {
    Stop();
}

int TTimer::Ticks() const {
    return slot_ >= 0 ? Service().Ticks(slot_) : stoppedticks_;
}

void TTimer::Stop() {
    if (slot_ < 0) return;
    stoppedticks_ = Service().Stop(slot_);
    slot_ = -1;
}

Ref<TTimer> CreateTimer(float hertz) {
    // The negated test also rejects NaN.
    if (!(hertz > 0) || !std::isfinite(hertz)) return nullptr;
    // Truncated: 60 Hz gives 16 ms, not 16.67, and anything above 1000 Hz clamps to 1 ms.
    int period = static_cast<int>(1000.0f / hertz);
    if (period < 1) period = 1;
    int slot = Service().Start(period);
    if (slot < 0) return nullptr;
    return Ref<TTimer>(new TTimer(slot, period));
}

int Millisecs() {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - kProcessStart)
            .count());
}

} // namespace vantor
