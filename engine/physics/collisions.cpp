/*
 * Keeps one response byte for each unordered pair of collision types, in a 1000×1000 table. It is
 * always indexed smaller type first, so (3,7) and (7,3) share one cell. Types outside 1 to 999 are
 * ignored when writing and read as 0.
 */
#include "physics/collisions.h"

#include <array>
#include <cstdint>
#include <utility>

namespace vantor {

namespace {

// Indexed by the smaller type, then the larger, so the table is symmetric.
std::array<std::array<std::uint8_t, kCollisionTypes>, kCollisionTypes>& Table() {
    // The table is zero-initialised, so every pair starts as 0, and it is heap-held so it is never
    // destroyed.
    static auto* table = new std::array<std::array<std::uint8_t, kCollisionTypes>, kCollisionTypes>{};
    return *table;
}

bool InRange(int type) {
    return type >= 1 && type < kCollisionTypes;
}

} // namespace

void Collisions(int type1, int type2, int response) {
    if (!InRange(type1) || !InRange(type2)) return;
    if (type1 > type2) std::swap(type1, type2);
    // Only the low 8 bits of the response are kept, so 258 is stored as 2.
    Table()[type1][type2] = static_cast<std::uint8_t>(response & 255);
}

void ClearCollisions() {
    for (auto& row : Table())
        row.fill(0);
}

int CollisionResponse(int type1, int type2) {
    if (!InRange(type1) || !InRange(type2)) return 0;
    if (type1 > type2) std::swap(type1, type2);
    return Table()[type1][type2];
}

} // namespace vantor
