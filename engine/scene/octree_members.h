#pragma once
// The entities one octree node holds, by value: the box each was placed by
// and the entity, in one contiguous array ordered by view range, so that a
// box query reads only this array until it finds a hit. Each entity
// remembers its index (TEntity::octreeslot) so that a move rewrites its
// record in place and a removal fills the hole from the end of its range.
// The first two records live inside the node: most leaves hold one or two
// entities, so a visit to them reads no other memory.
//
// A removal while the node is being iterated leaves an empty record instead,
// so that the iteration neither skips nor repeats anyone; the node compacts
// once the last iteration over it ends.

#include "math/aabb.h"
#include "scene/entity.h"

#include <type_traits>

namespace vantor {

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
    static constexpr int kInline = 2;

    TOctreeMembers() = default;
    ~TOctreeMembers();
    TOctreeMembers(const TOctreeMembers&) = delete;
    TOctreeMembers& operator=(const TOctreeMembers&) = delete;

    // Records of ranges 0 to range - 1.
    int End(int range) const { return range ? end_[range - 1] : 0; }
    // Entities held in one range, when no iteration is running.
    int Count(int range) const { return end_[range] - End(range); }
    // Where the records start, for a look-ahead load.
    const TOctreeMember* Data() const { return records_; }

    // Adds the entity's record to the given range and stores its index in
    // the entity.
    void Add(TEntity* e, const TAABB& box, int range);
    // The record of an entity that is a member.
    TOctreeMember& At(int slot) { return records_[slot]; }
    void Remove(TEntity* e);
    // Takes every entity out, clearing their octree fields.
    void Clear();

    // Calls f(record) for every member of ranges 0 to ranges - 1, range by
    // range; f may remove members. When f returns a bool, false stops.
    template <class F> bool ForEach(F&& f, int ranges = kViewRanges) {
        if (end_[ranges - 1] == 0) return true;
        Iteration scope(*this);
        // By index, on a copy: f may change the array.
        for (int n = 0; n < end_[ranges - 1]; ++n) {
            const TOctreeMember m = records_[n];
            if (!m.entity) continue;
            if constexpr (std::is_same_v<decltype(f(m)), bool>) {
                if (!f(m)) return false;
            } else {
                f(m);
            }
        }
        return true;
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
    // Closes the hole at slot n with the last record of its range, and each
    // later range's hole with its own last record.
    void FillHole(int n);
    void Put(int slot, const TOctreeMember& m);

    TOctreeMember* records_ = inline_;
    // end_[r]: one past the last record of range r.
    int end_[kViewRanges] = {};
    int capacity_ = kInline;
    int holes_ = 0;
    int iterating_ = 0;
    TOctreeMember inline_[kInline];
};

} // namespace vantor
