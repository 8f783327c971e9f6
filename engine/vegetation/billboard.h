#pragma once
// TBillboard: a leaf's quads standing in for one layer's far instances, one
// quad per instance, ordered by distance to the camera.

#include "geometry/surface.h"

namespace vantor {

class TBillboard : public TSurface {
  public:
    float distancetocamera = 0;

    // 1 when farther than other, -1 when nearer, 0 when equal: ascending
    // sorts put the nearest first.
    int Compare(const TBillboard& other) const {
        return distancetocamera > other.distancetocamera   ? 1
               : distancetocamera < other.distancetocamera ? -1
                                                           : 0;
    }
};

} // namespace vantor
