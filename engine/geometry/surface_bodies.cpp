/*
 * Builds physics bodies and one combined triangle-tree shape from surfaces. CreateBodyTree and
 * CreateBodyHull ask the surface for a triangle-mesh or convex-hull shape, and BodyOf wraps it in
 * a body under the given parent, or gives null when no shape came back. CreateMeshTreeShape walks
 * an entity hierarchy recursively and gathers every mesh surface's positions and triangle indices
 * into shared lists, expressed relative to the root, before building one tree shape from them.
 */
#include "geometry/surface_bodies.h"

#include "geometry/mesh.h"
#include "geometry/surface.h"
#include "math/tform.h"

#include <cstdint>
#include <vector>

namespace vantor {

namespace {

TBody* BodyOf(Ref<TPhysicsShape> collision, TEntity* parent) {
    if (!collision) return nullptr;
    return CreateBodyFromShape(MakeRef<TShape>(std::move(collision)), parent);
}

void AddSurfaces(TEntity* e, const TMat4& rootInverse, std::vector<TVec3>& vertices,
                 std::vector<std::uint32_t>& indices) {
    if (const auto* mesh = dynamic_cast<TMesh*>(e)) {
        // Mesh matrix brought into root space; for the root itself this is its inverse times its
        // own matrix.
        const TMat4 m = rootInverse.Times(mesh->mat);
        for (const Ref<TSurface>& s : mesh->surfaces) {
            // Indices are offset by the vertices already gathered: if earlier surfaces gave 10
            // vertices, this surface's index 0 becomes 10.
            const auto base = static_cast<std::uint32_t>(vertices.size());
            for (int i = 0; i < s->CountVertices(); ++i)
                vertices.push_back(m.TimesPoint(s->GetVertexPosition(i)));
            for (int i = 0; i < 3 * s->CountTriangles(); ++i)
                indices.push_back(base + static_cast<std::uint32_t>(s->IndiceVertex(i)));
        }
    }
    // Children are visited whether or not this entity is a mesh.
    e->kids.ForEach([&](TEntity* kid) { AddSurfaces(kid, rootInverse, vertices, indices); });
}

} // namespace

TBody* CreateBodyTree(TSurface* surface, TEntity* parent) {
    return surface ? BodyOf(surface->ToShape(nullptr), parent) : nullptr;
}

TBody* CreateBodyHull(TSurface* surface, TEntity* parent) {
    return surface ? BodyOf(surface->ToHull(nullptr), parent) : nullptr;
}

Ref<TShape> CreateMeshTreeShape(TEntity* root) {
    if (!root) return nullptr;
    std::vector<TVec3> vertices;
    std::vector<std::uint32_t> indices;
    AddSurfaces(root, root->mat.Inverse(), vertices, indices);
    return CreateTreeShape(vertices, indices);
}

} // namespace vantor
