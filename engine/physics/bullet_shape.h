#pragma once
// Private: the Bullet side of a shape.

#include "physics/physics_shape.h"

#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

namespace vantor {

struct TPhysicsShape::Impl {
    // Triangle data that the library reads in place; declared first so that
    // it outlives the shapes built on it.
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;

    std::vector<std::unique_ptr<btCollisionShape>> parts;
    btCollisionShape* root = nullptr;
    // What a convex cast sweeps, placed by convexoffset in shape space.
    btConvexShape* convex = nullptr;
    btTransform convexoffset = btTransform::getIdentity();
};

} // namespace vantor
