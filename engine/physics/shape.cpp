/*
 * Wraps physics shapes in shared TShape objects and stores them as files. Each creator forwards to
 * the matching TPhysicsShape factory, and Wrap turns a failed creation into null. A file holds a
 * version int followed by the body that ReadShapeBody and WriteShapeBody handle, and Save by path
 * first works out where the file should go.
 */
#include "physics/shape.h"

#include "physics/shape_file.h"
#include "platform/filesystem.h"
#include "platform/stream.h"

namespace vantor {

namespace {

Ref<TShape> Wrap(Ref<TPhysicsShape> collision) {
    return collision ? MakeRef<TShape>(std::move(collision)) : nullptr;
}

// The real spelling of the folders, and a lower-case name for a new file,
// so that "models/tree.phy" lands beside "Models/Tree.gmf".
std::string WritablePath(const std::string& path) {
    const std::string forward = ForwardSlashes(path);
    const std::string real = ResolveCase(forward);
    // An existing file keeps its real spelling; otherwise "Models/Tree.phy" becomes the resolved
    // "Models" folder plus "tree.phy", and a bare name is only lower-cased.
    if (FileType(real) == FILETYPE_FILE) return real;
    const std::string dir = ExtractDir(forward);
    const std::string name = LowerAscii(StripDir(forward));
    return dir.empty() ? name : ResolveCase(dir) + "/" + name;
}

} // namespace

TShape::TShape(Ref<TPhysicsShape> collision) : newtonCollision(std::move(collision)) {}

TShape::~TShape() = default;

void TShape::Free() {
    newtonCollision = nullptr;
}

Ref<TShape> TShape::Load(TStream& stream) {
    // The version is checked before any shape data is read; a short stream fails through
    // ReadFailed even if the returned int happens to match.
    if (stream.ReadInt() != NEWTONSERIALIZATIONVERSION || stream.ReadFailed()) return nullptr;
    return Wrap(ReadShapeBody(stream));
}

Ref<TShape> TShape::Load(const std::string& path) {
    Ref<TStream> stream = ReadStream(path);
    if (!stream) return nullptr;
    Ref<TShape> shape = Load(*stream);
    stream->Close();
    return shape;
}

int TShape::Save(TStream& stream) const {
    if (!newtonCollision) return 0;
    // Gives 1 only when both the version and the body were written.
    return stream.WriteInt(NEWTONSERIALIZATIONVERSION) &&
           WriteShapeBody(*newtonCollision, stream);
}

int TShape::Save(const std::string& path) const {
    if (!newtonCollision) return 0;
    Ref<TStream> stream = WriteStream(WritablePath(path));
    if (!stream) return 0;
    const int ok = Save(*stream);
    stream->Close();
    return ok;
}

Ref<TShape> CreateBoxShape(float x, float y, float z) {
    return Wrap(TPhysicsShape::CreateBox(x, y, z));
}

Ref<TShape> CreateSphereShape(float radius) {
    return Wrap(TPhysicsShape::CreateSphere(radius));
}

Ref<TShape> CreateCylinderShape(float radius, float height, const TVec3* offset) {
    // A null offset passes a zero vector.
    return Wrap(TPhysicsShape::CreateCylinder(radius, height, offset ? *offset : TVec3{}));
}

Ref<TShape> CreateConeShape(float radius, float height) {
    return Wrap(TPhysicsShape::CreateCone(radius, height));
}

Ref<TShape> CreateNullShape() {
    return Wrap(TPhysicsShape::CreateNull());
}

Ref<TShape> CreateHullShape(std::span<const TVec3> points) {
    return Wrap(TPhysicsShape::CreateConvexHull(points));
}

Ref<TShape> CreateTreeShape(std::span<const TVec3> vertices,
                            std::span<const std::uint32_t> indices) {
    // Empty indices make the empty tree, whatever vertices are passed.
    if (indices.empty()) return Wrap(TPhysicsShape::CreateEmptyTree());
    return Wrap(TPhysicsShape::CreateTriangleMesh(vertices, indices));
}

Ref<TShape> CreateCompoundShape(std::span<const TShapeChild> children) {
    std::vector<TPhysicsShape::TChild> parts;
    for (const TShapeChild& c : children) {
        // One child without a collision makes the whole compound null.
        if (!c.shape || !c.shape->newtonCollision) return nullptr;
        parts.push_back({c.shape->newtonCollision, c.matrix});
    }
    return Wrap(TPhysicsShape::CreateCompound(parts));
}

} // namespace vantor
