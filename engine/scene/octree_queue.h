#pragma once
// The world's queue of root entities waiting to be re-placed in the octree:
// an array of (entity, link) in the order they joined, so that the pass
// over it can look a few entities ahead and fetch their memory early, where
// a list linked through the entities would make each step wait for the
// one before. Each entity keeps a link that knows its position, so it
// leaves in constant time; it leaves an empty slot behind, which the pass
// skips.

#include <vector>

namespace vantor {

class TEntity;
class TOctreeQueue;

class TOctreeQueueLink {
  public:
    TOctreeQueueLink() = default;
    TOctreeQueueLink(const TOctreeQueueLink&) = delete;
    TOctreeQueueLink& operator=(const TOctreeQueueLink&) = delete;
    ~TOctreeQueueLink() { Unlink(); }

    bool Linked() const { return queue_ != nullptr; }
    TEntity* Value() const { return value_; }
    inline void Unlink();

  private:
    friend class TOctreeQueue;
    TEntity* value_ = nullptr;
    TOctreeQueue* queue_ = nullptr;
    int index_ = -1;
};

class TOctreeQueue {
  public:
    TOctreeQueue() = default;
    TOctreeQueue(const TOctreeQueue&) = delete;
    TOctreeQueue& operator=(const TOctreeQueue&) = delete;
    ~TOctreeQueue() { Clear(); }

    bool Empty() const { return count_ == 0; }
    int Count() const { return count_; }

    // Queues the entity at the end (taking it out of any queue it was in).
    void AddLast(TOctreeQueueLink& link, TEntity* value) {
        link.Unlink();
        // Empty slots left by entities that went out are dropped before the
        // array grows, so a world that never renders keeps a bounded queue.
        if (!iterating_ && slots_.size() == slots_.capacity() && 2 * count_ < int(slots_.size()))
            Compact();
        link.value_ = value;
        link.queue_ = this;
        link.index_ = static_cast<int>(slots_.size());
        slots_.push_back({value, &link});
        ++count_;
    }
    void Remove(TOctreeQueueLink& link) {
        if (link.queue_ != this) return;
        slots_[link.index_] = {};
        link.value_ = nullptr;
        link.queue_ = nullptr;
        link.index_ = -1;
        if (--count_ == 0 && !iterating_) slots_.clear();
    }
    void Clear() {
        for (const Slot& s : slots_)
            if (s.link) s.link->value_ = nullptr, s.link->queue_ = nullptr, s.link->index_ = -1;
        slots_.clear();
        count_ = 0;
    }

    // The entity at position n of a running pass, or null when it went out
    // or n is past the end: for looking ahead.
    TEntity* At(int n) const { return n < int(slots_.size()) ? slots_[n].value : nullptr; }

    // Calls f(entity, position) for every queued entity in order; entities
    // queued meanwhile are reached at the end, and ones that go out
    // meanwhile are skipped.
    template <class F> void ForEach(F&& f) {
        Iteration scope(*this);
        for (int n = 0; n < int(slots_.size()); ++n)
            if (TEntity* e = slots_[n].value) f(e, n);
    }

  private:
    struct Slot {
        TEntity* value = nullptr;
        TOctreeQueueLink* link = nullptr;
    };
    // Ends a pass even when f throws.
    struct Iteration {
        explicit Iteration(TOctreeQueue& q) : queue(q) { ++q.iterating_; }
        ~Iteration() {
            if (--queue.iterating_ == 0 && queue.count_ == 0) queue.slots_.clear();
        }
        TOctreeQueue& queue;
    };

    void Compact() {
        size_t kept = 0;
        for (const Slot& s : slots_)
            if (s.link) {
                s.link->index_ = static_cast<int>(kept);
                slots_[kept++] = s;
            }
        slots_.resize(kept);
    }

    std::vector<Slot> slots_;
    int count_ = 0;
    int iterating_ = 0;
};

void TOctreeQueueLink::Unlink() {
    if (queue_) queue_->Remove(*this);
}

} // namespace vantor
