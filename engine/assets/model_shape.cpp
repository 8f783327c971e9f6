/*
 * Gathers every mesh triangle below an entity into one triangle mesh for physics, and works out
 * where a model's shape file would sit. GatherTriangles walks the entity tree depth-first. It
 * appends each surface's vertices transformed by their entity's matrix, and offsets that surface's
 * indices by the number of points already gathered.
 */
#include "assets/model_shape.h"

#include "geometry/mesh.h"
#include "physics/physics_shape.h"
#include "platform/filesystem.h"

#include <cstdint>
#include <vector>

namespace vantor {

namespace {

void GatherTriangles(TEntity* e, std::vector<TVec3>& points, std::vector<std::uint32_t>& indices) {
    if (e->GetClass() == CLASS_MESH)
        for (const Ref<TSurface>& s : static_cast<TMesh*>(e)->surfaces) {
            // Example: with 100 points gathered before, this surface's vertex index 3 becomes 103.
            const auto base = static_cast<std::uint32_t>(points.size());
            for (int i = 0; i < s->CountVertices(); ++i)
                points.push_back(e->mat.TimesPoint(s->GetVertexPosition(i)));
            // Three indices per triangle, read in order from the surface's index list.
            for (int i = 0; i < 3 * s->CountTriangles(); ++i)
                indices.push_back(base + static_cast<std::uint32_t>(s->IndiceVertex(i)));
        }
    e->kids.ForEach([&](TEntity* kid) { GatherTriangles(kid, points, indices); });
}

// Files inside packages and the library cannot be written beside.
bool Writable(const std::string& path) {
    return path.find("::") == std::string::npos;
}

} // namespace

Ref<TPhysicsShape> BuildModelShape(TEntity* entity) {
    // A null entity gives null without walking anything.
    if (!entity) return nullptr;
    std::vector<TVec3> points;
    std::vector<std::uint32_t> indices;
    GatherTriangles(entity, points, indices);
    return TPhysicsShape::CreateTriangleMesh(points, indices);
}

Ref<TPhysicsShape> LoadModelShape(const std::string& modelPath) {
    (void)modelPath;
    return nullptr;
}

bool SaveModelShape(const TPhysicsShape& shape, const std::string& modelPath, std::string* file) {
    (void)shape;
    file->clear();
    // For a path holding "::", *file stays empty.
    if (!Writable(modelPath)) return true;
    // The folders' real names, a lower-case new file.
    *file = ResolveCase(StripExt(modelPath) + ".phy");
    return false;
}

} // namespace vantor
