/*
 * Stores a surface's vertex data as one optional TVertexArray per attribute, reached through
 * Array. A fixed layout table gives each attribute's component type, count, texture unit and flag
 * bit. MakeArray creates arrays lazily at the current vertex count, and ReplaceArray swaps one out
 * wholesale. The position array decides the vertex count, and Check measures every other array
 * against it. Update recomputes the box, drops the collision shape so it is rebuilt on demand,
 * optionally recomputes tangents, and relocks every array.
 */
#include "geometry/surface.h"

#include "assets/material.h"
#include "physics/physics_shape.h"

namespace vantor {

namespace {

struct TAttributeKind {
    // coordinates times the component size gives an attribute's bytes per vertex; bit is its flag
    // value.
    int target, type, coordinates, textureunit, bit;
};

// The fixed attribute layout; every array is tightly packed.
constexpr TAttributeKind kAttributes[ATTRIB_COUNT] = {
    {ARRAY_VERTEX, COMPONENT_FLOAT, 3, 0, 1},
    {ARRAY_NORMAL, COMPONENT_FLOAT, 3, 0, 2},
    {ARRAY_TEXCOORD, COMPONENT_FLOAT, 2, 0, 4},
    {ARRAY_TEXCOORD, COMPONENT_FLOAT, 2, 1, 8},
    {ARRAY_COLOR, COMPONENT_UNSIGNED_BYTE, 4, 0, 16},
    {ARRAY_TEXCOORD, COMPONENT_FLOAT, 3, 3, 32},
    {ARRAY_TEXCOORD, COMPONENT_FLOAT, 3, 2, 64},
    {ARRAY_BONEINDEX, COMPONENT_UNSIGNED_BYTE, 4, 0, 128},
    {ARRAY_COLOR, COMPONENT_UNSIGNED_BYTE, 4, 0, 256},
};

} // namespace

TSurface::TSurface() = default;

// Arrays free their own GPU copies; the collision shape goes with its Ref.
TSurface::~TSurface() = default;

Ref<TVertexArray>& TSurface::Array(int attribute) {
    switch (attribute) {
    case ATTRIB_POSITION:
        return vertexarray;
    case ATTRIB_NORMAL:
        return normalarray;
    case ATTRIB_TEXCOORD0:
        return texcoordarray[0];
    case ATTRIB_TEXCOORD1:
        return texcoordarray[1];
    case ATTRIB_COLOR:
        return colorarray;
    case ATTRIB_BINORMAL:
        return binormalarray;
    case ATTRIB_TANGENT:
        return tangentarray;
    case ATTRIB_BONEINDEX:
        return boneindicearray;
    default:
        // Every other attribute value, including any out of range, maps to the bone weight array.
        return boneweightarray;
    }
}

namespace {

Ref<TVertexArray> NewArray(int attribute) {
    const TAttributeKind& k = kAttributes[attribute];
    return MakeRef<TVertexArray>(k.target, k.type, k.coordinates, k.textureunit);
}

} // namespace

TVertexArray& TSurface::MakeArray(int attribute, std::uint8_t fill) {
    Ref<TVertexArray>& slot = Array(attribute);
    if (!slot) {
        // Only a missing array is made, sized to the current vertex count and filled with fill. An
        // existing array is returned unchanged, even if its size differs.
        slot = NewArray(attribute);
        slot->Resize(CountVertices(), fill);
    }
    return *slot;
}

TVertexArray& TSurface::ReplaceArray(int attribute, size_t bytes) {
    Ref<TVertexArray>& slot = Array(attribute);
    // Always discards the old array and sizes the new one in raw bytes rather than vertices; the
    // caller fills it.
    slot = NewArray(attribute);
    slot->data.resize(bytes);
    return *slot;
}

int TSurface::AttributeBit(int attribute) {
    return kAttributes[attribute].bit;
}

int TSurface::AttributeBytes(int attribute) {
    const TAttributeKind& k = kAttributes[attribute];
    // For example, a normal is 3 floats, 12 bytes, and a color is 4 unsigned bytes, 4 bytes.
    return k.coordinates * (k.type == COMPONENT_FLOAT ? 4 : 1);
}

void TSurface::Lock() {
    for (int a = 0; a < ATTRIB_COUNT; ++a)
        if (const Ref<TVertexArray>& arr = Array(a)) arr->Lock();
    if (indicearray) indicearray->Lock();
}

void TSurface::Unlock() {
    for (int a = 0; a < ATTRIB_COUNT; ++a)
        if (const Ref<TVertexArray>& arr = Array(a)) arr->Unlock();
    if (indicearray) indicearray->Unlock();
}

void TSurface::Clear() {
    // The arrays are unlocked first. Then every array, the indices, the box and the collision
    // shape are dropped, which leaves zero vertices.
    Unlock();
    for (int a = 0; a < ATTRIB_COUNT; ++a)
        Array(a) = nullptr;
    indicearray = nullptr;
    aabb = TAABB();
    newtonCollision = nullptr;
}

int TSurface::CountVertices() const {
    if (!vertexarray) return 0;
    const int c = vertexarray->coordinates;
    if (c < 2 || c > 4) return 0;
    // The count is the position bytes over 4 bytes per float times the components, so 120 bytes of
    // 3-component positions give 10. A component count outside 2 to 4 reads as no vertices.
    return static_cast<int>(vertexarray->data.size() / (4 * static_cast<size_t>(c)));
}

int TSurface::IndiceSize() const {
    // Without indices the size reads as 2 bytes per index.
    return indicearray ? indicearray->IndexSize() : 2;
}

void TSurface::Paint(TMaterial* m) {
    material = m;
    // The first non-null material sets the preferred name; later paints, and null paints, leave it
    // alone.
    if (m && preferredMaterialName.empty()) preferredMaterialName = m->GetName();
}

void TSurface::Update(int flag) {
    UpdateAABB();
    // The collision tree is built by the first ray cast or extract that needs
    // it: building it here made loading a large model ten times slower.
    updateCollisionNeeded = 1;
    newtonCollision = nullptr;
    if (flag) UpdateTangentsAndBinormals();
    Lock();
}

void TSurface::UpdateAABB() {
    const int n = CountVertices();
    // Only 3-component positions can be read straight from the array; an empty surface gets a
    // reset box.
    if (n == 0 || vertexarray->coordinates != 3) {
        aabb.Reset();
        // Two- and four-component positions: gather the points first.
        if (n > 0) {
            std::vector<float> cloud;
            cloud.reserve(3 * static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) {
                const TVec3 p = GetVertexPosition(i);
                cloud.insert(cloud.end(), {p.x, p.y, p.z});
            }
            aabb.FromCloud(n, cloud.data());
        }
        return;
    }
    aabb.FromCloud(n, vertexarray->Floats());
}

void TSurface::WidenBox(const TVec3& p) {
    // A point already inside leaves the box untouched; otherwise the box grows to enclose it.
    if (aabb.IntersectsPoint(p)) return;
    aabb.Enclose(p).Update();
}

int TSurface::Check() const {
    const int n = CountVertices();
    // Fails when any index reaches the vertex count or beyond, or when any non-position array's
    // byte size differs from vertex count times its bytes per vertex. For example, 10 vertices
    // need exactly 120 bytes of normals.
    if (indicearray && indicearray->MaxIndex(CountTriangles() * 3) >= n) return 0;
    for (int a = ATTRIB_NORMAL; a < ATTRIB_COUNT; ++a) {
        const Ref<TVertexArray>& arr = const_cast<TSurface*>(this)->Array(a);
        if (arr && arr->data.size() != static_cast<size_t>(n) * AttributeBytes(a)) return 0;
    }
    return 1;
}

int TSurface::IntersectsPlane(const TPlane& plane) const {
    const int n = CountVertices();
    if (n == 0) return 0;
    int front = 0, back = 0;
    for (int i = 0; i < n; ++i) {
        const float d = plane.DistanceToPoint(GetVertexPosition(i));
        // A vertex on the plane gives 0, as do vertices on both sides or no vertices at all. The
        // result is 1 when every vertex is in front and −1 when every vertex is behind.
        if (d == 0) return 0;
        (d > 0 ? front : back) = 1;
    }
    return front && back ? 0 : (front ? 1 : -1);
}

} // namespace vantor
