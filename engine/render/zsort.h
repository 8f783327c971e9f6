#pragma once
// Depth-sorted draws of one pass: higher order first, then far to near.

#include <vector>

namespace vantor {

class TEntity;
class TSurface;

struct TZSortObject {
    TEntity* o = nullptr;
    TSurface* surface = nullptr; // null for objects that draw themselves
    float distsqrd = 0;
    int order = 0;
    // Insertion number: equal order and distance still give two entries.
    int serial = 0;
};

struct TZSortLess {
    bool operator()(const TZSortObject& a, const TZSortObject& b) const {
        if (a.order != b.order) return a.order > b.order;
        if (a.distsqrd != b.distsqrd) return a.distsqrd > b.distsqrd;
        return a.serial < b.serial;
    }
};

// Kept as a vector sorted once before drawing: the same order as a sorted
// map, without a heap node per object per pass.
using TZSortList = std::vector<TZSortObject>;

} // namespace vantor
