#pragma once
// Queries on a triangle-mesh shape by itself, outside any world: the
// surfaces' ray casts and triangle extraction.

#include "math/aabb.h"
#include "math/vec3.h"

#include <array>
#include <vector>

namespace vantor {

class TPhysicsShape;

struct TTriangleHit {
    TVec3 position;
    TVec3 normal; // unit length, facing the ray's start
    float fraction = 0;
    int triangle = -1;
};

// The closest hit of p0 → p1 in shape space; false for a shape that is no
// triangle mesh.
bool RayCastTriangleShape(const TPhysicsShape& shape, const TVec3& p0, const TVec3& p1,
                          TTriangleHit* hit);
// The same against any shape (triangle -1 unless it is a tree).
bool RayCastShape(const TPhysicsShape& shape, const TVec3& p0, const TVec3& p1, TTriangleHit* hit);
// Up to limit triangles whose bounds touch box (limit <= 0: no limit).
std::vector<std::array<TVec3, 3>> TrianglesInBox(const TPhysicsShape& shape, const TAABB& box,
                                                 int limit);

} // namespace vantor
