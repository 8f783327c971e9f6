#include "scene/octree_members.h"

#include "scene/entity.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace vantor {

TOctreeMembers::~TOctreeMembers() {
    std::free(records_);
}

void TOctreeMembers::Add(TEntity* e, const TAABB& box) {
    if (size_ == capacity_) {
        const int grown = std::max(4, capacity_ * 2);
        // Records are plain data, so growing may move them bytewise.
        void* p = std::realloc(static_cast<void*>(records_), sizeof(TOctreeMember) * grown);
        if (!p) throw std::bad_alloc();
        records_ = static_cast<TOctreeMember*>(p);
        capacity_ = grown;
    }
    TOctreeMember& m = records_[size_];
    m.SetBox(box);
    m.entity = e;
    e->octreeslot = size_++;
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
    for (int n = 0; n < size_; ++n)
        if (TEntity* e = records_[n].entity) {
            e->octreenode = nullptr;
            e->octreeslot = -1;
        }
    size_ = holes_ = 0;
}

void TOctreeMembers::FillHole(int n) {
    records_[n] = records_[--size_];
    if (n < size_ && records_[n].entity) records_[n].entity->octreeslot = n;
}

void TOctreeMembers::Compact() {
    for (int n = 0; n < size_;)
        if (records_[n].entity)
            ++n;
        else
            FillHole(n); // the record moved in may be a hole too: look again
    holes_ = 0;
}

} // namespace vantor
