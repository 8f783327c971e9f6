#pragma once
// Private: the Bullet side of a shape.

#include "physics/physics_shape.h"

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace vantor {

// The collision margin of shapes the library grows by it instead of
// shrinking them first.
inline constexpr btScalar kThinMargin = 0.005f;

struct TConvexPart {
    std::vector<btVector3> triangles; // three corners each, outward facing
};

struct TSolidPiece {
    btScalar volume = 0;
    btVector3 centroid{0, 0, 0};
};

struct TSceneProxies;

struct TPhysicsShape::Impl {
    Impl();
    ~Impl();
    // Triangle data that the library reads in place; declared first so that
    // it outlives the shapes built on it.
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    // A height field's samples and tile bytes, read in place.
    std::vector<std::uint16_t> heights;
    std::vector<std::uint8_t> tiles;

    std::vector<std::unique_ptr<btCollisionShape>> parts;
    btCollisionShape* root = nullptr;
    // What a convex cast sweeps, placed by convexoffset in shape space.
    btConvexShape* convex = nullptr;
    btTransform convexoffset = btTransform::getIdentity();
    // A triangle tree (an empty one is the library's empty shape).
    bool tree = false;
    // A compound's children, kept alive with it.
    std::vector<Ref<TPhysicsShape>> children;
    // The convex parts as closed triangle soups in shape space, made on first
    // use: volume, centroid and buoyancy come from them.
    std::unique_ptr<std::vector<TConvexPart>> convexparts;
    TSolidPiece solid;
    // A scene's copies (CreateScene), owned by their child shape.
    std::unique_ptr<TSceneProxies> scene;
};

// Whether a contact point's id pair (part, index) on a height-field object
// lies on a cell whose tile byte is 0.
bool HeightFieldHole(const btCollisionObject* object, int part, int index);

} // namespace vantor
