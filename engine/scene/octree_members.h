#pragma once
// The entities one octree node holds for one view range, by value: the box
// each was placed by and the entity, in one contiguous array, so that a box
// query reads only this array until it finds a hit. Each entity remembers
// its index (TEntity::octreeslot) so that a move rewrites its record in
// place and a removal swaps the last record into the hole.
//
// A removal while the node is being iterated leaves an empty record instead,
// so that the iteration neither skips nor repeats anyone; the node compacts
// once the last iteration over it ends.

#include "math/aabb.h"

#include <type_traits>

namespace vantor {

class TEntity;

struct TOctreeMember {
    float x0, y0, z0, x1, y1, z1;
    TEntity* entity; // null: removed during an iteration

    // Overlap or touch, as TAABB::IntersectsAABB.
    bool Meets(const TAABB& b) const {
        return b.x0 <= x1 && b.x1 >= x0 && b.y0 <= y1 && b.y1 >= y0 && b.z0 <= z1 && b.z1 >= z0;
    }
    void SetBox(const TAABB& b) {
        x0 = b.x0, y0 = b.y0, z0 = b.z0, x1 = b.x1, y1 = b.y1, z1 = b.z1;
    }
};
static_assert(std::is_trivially_copyable_v<TOctreeMember>);

class TOctreeMembers {
  public:
    TOctreeMembers() = default;
    ~TOctreeMembers();
    TOctreeMembers(const TOctreeMembers&) = delete;
    TOctreeMembers& operator=(const TOctreeMembers&) = delete;

    // Entities held, not counting records emptied during an iteration.
    int Count() const { return size_ - holes_; }
    bool Empty() const { return Count() == 0; }
    // Where the records start, for a look-ahead load.
    const TOctreeMember* Data() const { return records_; }

    // Appends the entity's record and stores its index in the entity.
    void Add(TEntity* e, const TAABB& box);
    // The record of an entity that is a member.
    TOctreeMember& At(int slot) { return records_[slot]; }
    void Remove(TEntity* e);
    // Takes every entity out, clearing their octree fields.
    void Clear();

    // Calls f(record) for every member; f may add or remove members.
    template <class F> void ForEach(F&& f) {
        if (size_ == 0) return;
        Iteration scope(*this);
        // By index, on a copy: f may add records and so move the array.
        for (int n = 0; n < size_; ++n) {
            const TOctreeMember m = records_[n];
            if (m.entity) f(m);
        }
    }

  private:
    // Ends an iteration even when a callback throws.
    struct Iteration {
        explicit Iteration(TOctreeMembers& m) : members(m) { ++m.iterating_; }
        ~Iteration() {
            if (--members.iterating_ == 0 && members.holes_) members.Compact();
        }
        TOctreeMembers& members;
    };

    void Compact();
    // Moves the last record into slot n and shortens the array.
    void FillHole(int n);

    // A plain growing array: the header stays small, since a node holds one
    // per view range and a query reads them all.
    TOctreeMember* records_ = nullptr;
    int size_ = 0;
    int capacity_ = 0;
    int holes_ = 0;
    int iterating_ = 0;
};

} // namespace vantor
