#pragma once
// Private: the convex parts of a shape as triangle soups, and the part of
// one that lies under a plane.

#include "physics/bullet_shape.h"

#include <vector>

namespace vantor {

// Made on first use and kept with the shape.
const std::vector<TConvexPart>& ConvexParts(const TPhysicsShape& shape);
// The volume and centre of the part, placed by `place`, where
// normal·p + d <= 0.
TSolidPiece ClipPart(const TConvexPart& part, const btTransform& place, const btVector3& normal,
                     btScalar d, const btVector3& scale = btVector3(1, 1, 1));
// The whole solid, cached with the parts.
const TSolidPiece& WholeSolid(const TPhysicsShape& shape);

} // namespace vantor
