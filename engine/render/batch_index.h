#pragma once
// Surface address → batch number: an open-addressing table probed in
// place, so finding a surface's batch costs no allocation and few cache
// misses when every visible surface is different.

#include <cstdint>
#include <vector>

namespace vantor {

class TSurface;

class TBatchIndex {
  public:
    // The slot for key, made (holding -1) when missing.
    int& operator[](const TSurface* key) {
        if ((count_ + 1) * 2 > slots_.size()) Grow();
        TSlot& slot = Probe(slots_, key);
        if (!slot.key) {
            slot.key = key;
            ++count_;
        }
        return slot.value;
    }
    // Drops the entries for which drop(value) holds.
    template <class F> void EraseIf(F drop) {
        std::vector<TSlot> old(slots_.size());
        old.swap(slots_);
        count_ = 0;
        for (const TSlot& s : old)
            if (s.key && !drop(s.value)) {
                Probe(slots_, s.key) = s;
                ++count_;
            }
    }
    size_t size() const { return count_; }

  private:
    struct TSlot {
        const TSurface* key = nullptr;
        int value = -1;
    };
    static TSlot& Probe(std::vector<TSlot>& slots, const TSurface* key) {
        const size_t mask = slots.size() - 1;
        size_t i = (reinterpret_cast<std::uintptr_t>(key) >> 4) * 0x9E3779B97F4A7C15ull >> 20;
        for (;; i = i + 1)
            if (TSlot& s = slots[i & mask]; !s.key || s.key == key) return s;
    }
    void Grow() {
        std::vector<TSlot> old(slots_.empty() ? 64 : slots_.size() * 2);
        old.swap(slots_);
        for (const TSlot& s : old)
            if (s.key) Probe(slots_, s.key) = s;
    }
    std::vector<TSlot> slots_;
    size_t count_ = 0;
};

} // namespace vantor
