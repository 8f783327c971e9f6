/*
 * Keeps one node's member records in a single array split into consecutive view ranges. The array
 * starts in the two inline records and moves to a heap block that doubles when full. Add and
 * FillHole keep the ranges packed by moving at most one record per later range, and Put rewrites
 * each moved entity's octreeslot so its stored index stays correct. Remove during a ForEach only
 * nulls the record and counts a hole, and Compact closes those holes once the last iteration ends.
 */
#include "scene/octree_members.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace vantor {

TOctreeMembers::~TOctreeMembers() {
    // The inline array is never freed; only a heap block obtained by Add is.
    if (records_ != inline_) std::free(records_);
}

void TOctreeMembers::Put(int slot, const TOctreeMember& m) {
    records_[slot] = m;
    if (m.entity) m.entity->octreeslot = slot;
}

void TOctreeMembers::Add(TEntity* e, const TAABB& box, int range) {
    // The end of the last range is the total record count, holes included.
    const int size = end_[kViewRanges - 1];
    if (size == capacity_) {
        const int grown = capacity_ * 2;
        void* p = std::malloc(sizeof(TOctreeMember) * grown);
        if (!p) throw std::bad_alloc();
        // Records are plain data, so they may move bytewise.
        std::memcpy(p, static_cast<const void*>(records_), sizeof(TOctreeMember) * size);
        if (records_ != inline_) std::free(records_);
        records_ = static_cast<TOctreeMember*>(p);
        capacity_ = grown;
    }
    // Each later range passes its first record to its end, opening a slot
    // at the end of this range.
    int slot = size;
    for (int r = kViewRanges - 1; r > range; --r) {
        const int first = End(r);
        // For example, with end_ = {1, 2, 3} and range 0, records 2 and 1 move to slots 3 and 2,
        // end_ becomes {2, 3, 4}, and the new record takes slot 1.
        if (first != end_[r]) Put(slot, records_[first]);
        slot = first;
        ++end_[r];
    }
    ++end_[range];
    TOctreeMember& m = records_[slot];
    m.SetBox(box);
    m.entity = e;
    e->octreeslot = slot;
}

void TOctreeMembers::Remove(TEntity* e) {
    const int slot = e->octreeslot;
    e->octreeslot = -1;
    if (iterating_) {
        records_[slot].entity = nullptr;
        ++holes_;
    } else {
        FillHole(slot);
    }
}

void TOctreeMembers::Clear() {
    for (int n = 0; n < end_[kViewRanges - 1]; ++n)
        if (TEntity* e = records_[n].entity) {
            e->octreenode = nullptr;
            e->octreeslot = -1;
        }
    std::fill(std::begin(end_), std::end(end_), 0);
    holes_ = 0;
}

void TOctreeMembers::FillHole(int n) {
    int r = 0;
    while (n >= end_[r])
        ++r;
    for (int hole = n; r < kViewRanges; ++r) {
        const int last = --end_[r];
        if (hole != last) Put(hole, records_[last]);
        hole = last;
    }
}

void TOctreeMembers::Compact() {
    for (int n = 0; n < end_[kViewRanges - 1];)
        if (records_[n].entity)
            ++n;
        else
            FillHole(n); // the record moved in may be a hole too: look again
    holes_ = 0;
}

} // namespace vantor
