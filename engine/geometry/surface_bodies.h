#pragma once
// Shapes and bodies built from surfaces: hulls and triangle trees.

#include "physics/body.h"

namespace vantor {

class TSurface;

// Null when the surface gives no shape (a hull needs 4 points with volume).
TBody* CreateBodyTree(TSurface* surface, TEntity* parent = nullptr);
TBody* CreateBodyHull(TSurface* surface, TEntity* parent = nullptr);
// One tree of every surface of every mesh in root's hierarchy (root
// included), each placed by its mesh's matrix relative to root. A hierarchy
// without triangles gives a tree that collides with nothing.
Ref<TShape> CreateMeshTreeShape(TEntity* root);

} // namespace vantor
