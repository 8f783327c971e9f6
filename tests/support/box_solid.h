#pragma once
// The six faces of a box whose eight vertices were added in corner order:
// vertex n lies on the +x side when bit 0 is set, +y for bit 1, +z for bit 2.

#include "scene/solid.h"

#include <vector>

namespace vantor::test {

inline void AddBoxFaces(TSolid& s) {
    for (auto f : {std::vector<int>{0, 1, 3, 2},
                   {4, 6, 7, 5},
                   {0, 4, 5, 1},
                   {2, 3, 7, 6},
                   {0, 2, 6, 4},
                   {1, 5, 7, 3}})
        s.AddFace(f);
}

} // namespace vantor::test
