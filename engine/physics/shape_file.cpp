/*
 * Writes a physics shape as a magic, a format version and a tree of tagged nodes, and reads such
 * bytes back into new shapes. WriteNode walks the library shape recursively and takes triangle
 * meshes from the owner's stored vertices and indices. TShapeReader mirrors it, rejecting
 * non-finite or oversized floats, counts the remaining bytes cannot hold, and nesting deeper than
 * kShapeFileMaxDepth. A failure on either side gives false or null rather than a partial shape.
 * Clone reuses both paths through a memory stream.
 */
#include "physics/shape_file.h"

#include "physics/bullet_convert.h"
#include "physics/bullet_shape.h"
#include "platform/memory_stream.h"
#include "platform/stream.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace vantor {

namespace {

constexpr char kMagic[4] = {'V', 'P', 'H', 'Y'};
constexpr float kLargest = 1e7f;

// The tag values are stored in files, so reordering or inserting tags changes what existing files
// mean.
enum TShapeTag {
    TAG_BOX = 1,
    TAG_SPHERE,
    TAG_CYLINDER,
    TAG_CONE,
    TAG_CAPSULE,
    TAG_NULL,
    TAG_HULL,
    TAG_TREE,
    TAG_COMPOUND,
};

bool WriteFloats(TStream& s, std::initializer_list<float> values) {
    for (float v : values)
        if (!s.WriteFloat(v)) return false;
    return true;
}

bool WriteVector(TStream& s, const btVector3& v) {
    return WriteFloats(s, {v.x(), v.y(), v.z()});
}

bool WriteNode(const btCollisionShape& shape, const TPhysicsShape::Impl* owner, TStream& s) {
    // A mesh is recognised from the owner, not the library type, and is written from its flat
    // vertex array of three scalars per vertex, followed by the index count and the indices.
    if (owner && owner->tree) {
        if (!s.WriteInt(TAG_TREE)) return false;
        const int vertices = static_cast<int>(owner->vertices.size() / 3);
        if (!s.WriteInt(vertices)) return false;
        for (btScalar v : owner->vertices)
            if (!s.WriteFloat(v)) return false;
        if (!s.WriteInt(static_cast<int>(owner->indices.size()))) return false;
        for (int i : owner->indices)
            if (!s.WriteInt(i)) return false;
        return true;
    }
    switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
        const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        // Files hold full sizes: half extents of 0.5 are written as 1.
        return s.WriteInt(TAG_BOX) && WriteVector(s, half * 2);
    }
    case SPHERE_SHAPE_PROXYTYPE:
        return s.WriteInt(TAG_SPHERE) &&
               s.WriteFloat(static_cast<const btSphereShape&>(shape).getRadius());
    case CYLINDER_SHAPE_PROXYTYPE: {
        const btVector3 half =
            static_cast<const btCylinderShape&>(shape).getHalfExtentsWithMargin();
        // The radius comes from x and the full height from y: half extents (0.3, 1, 0.3) write 0.3
        // and 2.
        return s.WriteInt(TAG_CYLINDER) && WriteFloats(s, {half.x(), half.y() * 2});
    }
    case CONE_SHAPE_PROXYTYPE: {
        const auto& cone = static_cast<const btConeShape&>(shape);
        return s.WriteInt(TAG_CONE) && WriteFloats(s, {cone.getRadius(), cone.getHeight()});
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        const float r = capsule.getRadius();
        // The height written spans both caps: radius 0.5 and half height 1 write 0.5 and 3.
        return s.WriteInt(TAG_CAPSULE) && WriteFloats(s, {r, 2 * (capsule.getHalfHeight() + r)});
    }
    case EMPTY_SHAPE_PROXYTYPE:
        return s.WriteInt(TAG_NULL);
    case CONVEX_HULL_SHAPE_PROXYTYPE: {
        const auto& hull = static_cast<const btConvexHullShape&>(shape);
        if (!s.WriteInt(TAG_HULL) || !s.WriteInt(hull.getNumPoints())) return false;
        for (int i = 0; i < hull.getNumPoints(); ++i)
            if (!WriteVector(s, hull.getUnscaledPoints()[i])) return false;
        return true;
    }
    case COMPOUND_SHAPE_PROXYTYPE: {
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        if (!s.WriteInt(TAG_COMPOUND) || !s.WriteInt(compound.getNumChildShapes())) return false;
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            const TMat4 m = ToMat4(compound.getChildTransform(i));
            for (int k = 0; k < 16; ++k)
                if (!s.WriteFloat(m.Pointer()[k])) return false;
            // Children are written without an owner, so they go only through the switch, and a
            // child whose type is not listed makes the whole write fail.
            if (!WriteNode(*compound.getChildShape(i), nullptr, s)) return false;
        }
        return true;
    }
    default:
        return false;
    }
}

class TShapeReader {
  public:
    explicit TShapeReader(TStream& s) : s_(s) {}

    Ref<TPhysicsShape> Node(int depth) {
        // Nodes are accepted down to depth 8, with the root at 0.
        if (depth > kShapeFileMaxDepth) return nullptr;
        switch (s_.ReadInt()) {
        case TAG_BOX: {
            const float x = Float(), y = Float(), z = Float();
            return Ok() ? TPhysicsShape::CreateBox(x, y, z) : nullptr;
        }
        case TAG_SPHERE: {
            const float r = Float();
            return Ok() ? TPhysicsShape::CreateSphere(r) : nullptr;
        }
        case TAG_CYLINDER: {
            const float r = Float(), h = Float();
            return Ok() ? TPhysicsShape::CreateCylinder(r, h) : nullptr;
        }
        case TAG_CONE: {
            const float r = Float(), h = Float();
            return Ok() ? TPhysicsShape::CreateCone(r, h) : nullptr;
        }
        case TAG_CAPSULE: {
            const float r = Float(), h = Float();
            return Ok() ? TPhysicsShape::CreateCapsule(r, h) : nullptr;
        }
        case TAG_NULL:
            return Ok() ? TPhysicsShape::CreateNull() : nullptr;
        case TAG_HULL: {
            std::vector<TVec3> points;
            return Points(&points) ? TPhysicsShape::CreateConvexHull(points) : nullptr;
        }
        case TAG_TREE:
            return Tree();
        case TAG_COMPOUND:
            return Compound(depth);
        default:
            return nullptr;
        }
    }

  private:
    int64_t Left() { return s_.Size() - s_.Pos(); }
    // bad_ stays set once raised, so a group of Float calls can be read first and checked once
    // through Ok.
    bool Ok() const { return !s_.ReadFailed() && !bad_; }
    // NaN, infinities and sizes beyond any world make no shape.
    float Float() {
        const float f = s_.ReadFloat();
        if (!std::isfinite(f) || std::fabs(f) > kLargest) bad_ = true;
        return f;
    }
    // A count the bytes left cannot hold is damage, not a reason to allocate.
    bool Count(int bytesEach, int* n) {
        *n = s_.ReadInt();
        // The product is taken in 64 bits so a huge count cannot overflow; a count of 1,000,000
        // points needs 12,000,000 bytes and fails when fewer remain.
        return Ok() && *n >= 0 && int64_t(*n) * bytesEach <= Left();
    }

    bool Points(std::vector<TVec3>* points) {
        int n = 0;
        // 12 bytes per point: three floats.
        if (!Count(12, &n)) return false;
        points->resize(n);
        for (TVec3& p : *points)
            p = {Float(), Float(), Float()};
        return Ok();
    }

    Ref<TPhysicsShape> Tree() {
        std::vector<TVec3> vertices;
        int n = 0;
        if (!Points(&vertices) || !Count(4, &n)) return nullptr;
        std::vector<std::uint32_t> indices(n);
        for (std::uint32_t& i : indices)
            i = static_cast<std::uint32_t>(s_.ReadInt());
        if (!Ok()) return nullptr;
        // No indices is accepted only when there are no vertices as well.
        if (indices.empty()) return vertices.empty() ? TPhysicsShape::CreateEmptyTree() : nullptr;
        return TPhysicsShape::CreateTriangleMesh(vertices, indices);
    }

    Ref<TPhysicsShape> Compound(int depth) {
        int n = 0;
        // A child takes its matrix and at least a tag.
        if (!Count(68, &n) || n == 0) return nullptr;
        std::vector<TPhysicsShape::TChild> children(n);
        for (TPhysicsShape::TChild& c : children) {
            for (int k = 0; k < 16; ++k)
                c.matrix.Pointer()[k] = Float();
            if (!Ok()) return nullptr;
            // One failing child rejects the whole compound.
            c.shape = Node(depth + 1);
            if (!c.shape) return nullptr;
        }
        return TPhysicsShape::CreateCompound(children);
    }

    TStream& s_;
    bool bad_ = false;
};

} // namespace

bool WriteShapeBody(const TPhysicsShape& shape, TStream& stream) {
    const TPhysicsShape::Impl& impl = shape.Internal();
    // The write must report all 4 magic bytes.
    return stream.Write(kMagic, 4) == 4 && stream.WriteInt(kShapeFileVersion) &&
           WriteNode(*impl.root, &impl, stream);
}

Ref<TPhysicsShape> ReadShapeBody(TStream& stream) {
    char magic[4] = {};
    if (stream.Read(magic, 4) != 4 || std::memcmp(magic, kMagic, 4) != 0) return nullptr;
    if (stream.ReadInt() != kShapeFileVersion || stream.ReadFailed()) return nullptr;
    // A fresh reader for each call keeps bad_ from carrying over between reads.
    return TShapeReader(stream).Node(0);
}

} // namespace vantor

namespace vantor {

Ref<TPhysicsShape> TPhysicsShape::Clone() const {
    TMemoryStream bytes;
    if (!WriteShapeBody(*this, bytes)) return nullptr;
    // The copy is rebuilt from the bytes, so a shape the writer cannot express clones to null.
    bytes.Seek(0);
    return ReadShapeBody(bytes);
}

} // namespace vantor
