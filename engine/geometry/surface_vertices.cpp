// Adding vertices and indices, per-vertex setters and getters.
#include "geometry/surface.h"

#include <cstring>

namespace vantor {

namespace {

// Half-open range [0, n). With n of zero or less every index fails, so an empty array rejects all
// reads and writes.
bool InRange(int i, int n) {
    return i >= 0 && i < n;
}

// Saturates to a byte before the narrowing cast: 300 becomes 255 and -5 becomes 0.
int ClampByte(int v) {
    return std::clamp(v, 0, 255);
}

} // namespace

// Copies vertex i of the attribute into v. A missing array or an index past that array's own count
// returns v untouched. A two-coordinate array fills only x and y, which is how GetVertexTexCoords
// reads its pair. Array() is non-const, hence the cast.
TVec3 TSurface::ReadVec(int attribute, int i) const {
    const Ref<TVertexArray>& arr = const_cast<TSurface*>(this)->Array(attribute);
    TVec3 v;
    if (!arr || !InRange(i, arr->Count())) return v;
    // The read is capped at three floats, but the stride between vertices still uses the full
    // coordinate count.
    const int c = std::min(arr->coordinates, 3);
    std::memcpy(v.Pointer(), arr->Floats() + static_cast<size_t>(i) * arr->coordinates, 4 * c);
    return v;
}

// Writing a null vector to an attribute that has no array is skipped unless createOnDefault is
// set, so default normals and texcoords take no storage. The index is checked against the
// surface's vertex count, not the array's. An array shorter than i is grown to the full count
// first, its new elements zeroed. Unlock drops the GPU copy.
void TSurface::WriteVec(int attribute, int i, const TVec3& v, bool createOnDefault) {
    const Ref<TVertexArray>& arr = Array(attribute);
    if (!arr && !createOnDefault && v.IsNull()) return;
    if (!InRange(i, CountVertices())) return;
    TVertexArray& a = MakeArray(attribute);
    if (a.Count() <= i) a.Resize(CountVertices());
    a.Unlock();
    const int c = std::min(a.coordinates, 3);
    std::memcpy(a.Floats() + static_cast<size_t>(i) * a.coordinates, v.Pointer(), 4 * c);
}

// Appends vertex n and returns n. Position is always stored. A missing array is created only when
// its value differs from the default: zero, or 255 for colour. An existing array grows on every
// call, so all arrays keep one count. Example: a first vertex in opaque white makes no colour
// array; a later vertex with r = 128 creates it, and Resize fills the earlier vertices with 255.
int TSurface::AddVertex2(float x, float y, float z, float nx, float ny, float nz, float s0,
                         float t0, float s1, float t1, int r, int g, int b, int a) {
    updateCollisionNeeded = 1;
    const int n = CountVertices();
    // Each attribute grows to n + 1; a missing one is made only for a
    // non-default value, earlier vertices reading as the fill.
    auto grow = [&](int attribute, bool wanted, std::uint8_t fill) -> TVertexArray* {
        Ref<TVertexArray>& slot = Array(attribute);
        if (!slot && !wanted) return nullptr;
        TVertexArray& arr = MakeArray(attribute, fill);
        arr.Unlock();
        arr.Resize(n + 1, fill);
        return &arr;
    };
    TVertexArray* pos = grow(ATTRIB_POSITION, true, 0);
    const float xyz[3] = {x, y, z};
    std::memcpy(pos->Floats() + static_cast<size_t>(n) * pos->coordinates, xyz,
                4 * std::min(pos->coordinates, 3));
    // The normal is written at a fixed stride of three floats, 12 bytes.
    if (TVertexArray* nrm = grow(ATTRIB_NORMAL, nx != 0 || ny != 0 || nz != 0, 0)) {
        const float v[3] = {nx, ny, nz};
        std::memcpy(nrm->Floats() + 3 * static_cast<size_t>(n), v, 12);
    }
    const float st[2][2] = {{s0, t0}, {s1, t1}};
    for (int set = 0; set < texCoordSets; ++set)
        if (TVertexArray* tc = grow(ATTRIB_TEXCOORD0 + set, st[set][0] != 0 || st[set][1] != 0, 0))
            std::memcpy(tc->Floats() + 2 * static_cast<size_t>(n), st[set], 8);
    // Colour is stored as four raw bytes per vertex, each clamped first.
    if (TVertexArray* col = grow(ATTRIB_COLOR, r != 255 || g != 255 || b != 255 || a != 255, 255)) {
        const std::uint8_t rgba[4] = {
            static_cast<std::uint8_t>(ClampByte(r)), static_cast<std::uint8_t>(ClampByte(g)),
            static_cast<std::uint8_t>(ClampByte(b)), static_cast<std::uint8_t>(ClampByte(a))};
        std::memcpy(col->data.data() + 4 * static_cast<size_t>(n), rgba, 4);
    }
    // Tangent and binormal arrays are never created here, only grown to keep the count in step.
    grow(ATTRIB_TANGENT, false, 0);
    grow(ATTRIB_BINORMAL, false, 0);

    const TVec3 p{x, y, z};
    // The first vertex collapses the box onto its point, and aabb = TAABB() also zeroes the
    // radius. Later vertices only widen the box.
    if (n == 0) {
        aabb = TAABB();
        aabb.x0 = aabb.x1 = x, aabb.y0 = aabb.y1 = y, aabb.z0 = aabb.z1 = z;
        aabb.Update();
    } else {
        WidenBox(p);
    }
    return n;
}

// Null pointers read as zeros, so an absent normal or texcoord stays default and allocates
// nothing.
int TSurface::AddVertex(const float* position, const float* normal, const float* texcoord0,
                        const float* texcoord1) {
    const float zero[3] = {};
    const float* p = position ? position : zero;
    const float* nv = normal ? normal : zero;
    const float* t0 = texcoord0 ? texcoord0 : zero;
    const float* t1 = texcoord1 ? texcoord1 : zero;
    return AddVertex2(p[0], p[1], p[2], nv[0], nv[1], nv[2], t0[0], t0[1], t1[0], t1[1]);
}

int TSurface::lua_AddVertex(const TVec3* position, const TVec3* normal, const TVec2* texcoord0,
                            const TVec2* texcoord1) {
    return AddVertex(position ? position->Pointer() : nullptr, normal ? normal->Pointer() : nullptr,
                     texcoord0 ? texcoord0->Pointer() : nullptr,
                     texcoord1 ? texcoord1->Pointer() : nullptr);
}

// A linear scan with exact equality on every attribute returns the first full match. Otherwise the
// vertex is added. The second texcoord set and the colour go through the setters, which again skip
// storage for default values.
int TSurface::FindVertex(float x, float y, float z, float nx, float ny, float nz, float s0,
                         float t0, float s1, float t1, int r, int g, int b, int a) {
    const TVec3 p{x, y, z}, nv{nx, ny, nz};
    const TVec2 uv0{s0, t0}, uv1{s1, t1};
    for (int i = 0, n = CountVertices(); i < n; ++i)
        if (GetVertexPosition(i) == p && GetVertexNormal(i) == nv &&
            GetVertexTexCoords(i, 0) == uv0 && GetVertexTexCoords(i, 1) == uv1 &&
            VertexRed(i) == r && VertexGreen(i) == g && VertexBlue(i) == b && VertexAlpha(i) == a)
            return i;
    const int i = AddVertex2(x, y, z, nx, ny, nz, s0, t0, 0, 0);
    VertexTexCoords(i, s1, t1, 1);
    VertexColor(i, r, g, b, a);
    return i;
}

// The index array is made lazily as 16-bit with the surface's Mode. It is unlocked before each
// append so the GPU copy is dropped.
void TSurface::AppendIndex(int i) {
    if (!indicearray) indicearray = MakeRef<TElementArray>(Mode, COMPONENT_UNSIGNED_SHORT);
    indicearray->Unlock();
    indicearray->Append(i);
}

// Accepts 0 to kMaxSurfaceVertices inclusive, whether or not that vertex exists yet. Returns the
// new index's position, or -1.
int TSurface::AddIndice(int i) {
    if (!InRange(i, kMaxSurfaceVertices + 1)) return -1;
    updateCollisionNeeded = 1;
    AppendIndex(i);
    return CountIndices() - 1;
}

// All three indices are checked before any is appended, so a rejected triangle leaves the indices
// unchanged. With 6 indices already, a new triangle makes 9 and returns 2.
int TSurface::AddTriangle(int a, int b, int c) {
    for (int i : {a, b, c})
        if (!InRange(i, kMaxSurfaceVertices + 1)) return -1;
    updateCollisionNeeded = 1;
    for (int i : {a, b, c})
        AppendIndex(i);
    return CountTriangles() - 1;
}

int TSurface::CountIndices() const {
    return indicearray ? indicearray->Count() : 0;
}

// Integer division drops a trailing partial triangle: 7 indices count as 2 triangles.
int TSurface::CountTriangles() const {
    return CountIndices() / 3;
}

int TSurface::IndiceVertex(int i) const {
    return InRange(i, CountIndices()) ? indicearray->Get(i) : -1;
}

// Corner must be 0 to 2. Triangle t uses indices 3t to 3t+2.
int TSurface::TriangleVertex(int triangle, int corner) const {
    if (!InRange(corner, 3) || !InRange(triangle, CountTriangles())) return -1;
    return indicearray->Get(3 * triangle + corner);
}

// Needs a position array. createOnDefault lets a zero position still be written. The box is not
// touched here.
void TSurface::VertexPosition(int i, float x, float y, float z) {
    if (!vertexarray || !InRange(i, CountVertices())) return;
    updateCollisionNeeded = 1;
    WriteVec(ATTRIB_POSITION, i, {x, y, z}, true);
}

// Widens the box to include p as well; the box never shrinks here.
void TSurface::SetVertexPosition(int i, const TVec3& p) {
    if (!vertexarray || !InRange(i, CountVertices())) return;
    VertexPosition(i, p.x, p.y, p.z);
    WidenBox(p);
}

void TSurface::VertexNormal(int i, float x, float y, float z) {
    WriteVec(ATTRIB_NORMAL, i, {x, y, z}, false);
}

void TSurface::SetVertexNormal(int i, const TVec3& n) {
    WriteVec(ATTRIB_NORMAL, i, n, false);
}

void TSurface::SetVertexTangent(int i, const TVec3& t) {
    WriteVec(ATTRIB_TANGENT, i, t, false);
}

void TSurface::SetVertexBinormal(int i, const TVec3& b) {
    WriteVec(ATTRIB_BINORMAL, i, b, false);
}

// WriteVec writes only as many floats as the texcoord array has coordinates, up to three.
void TSurface::VertexTexCoords(int i, float u, float v, int set) {
    if (!InRange(set, texCoordSets)) return;
    WriteVec(ATTRIB_TEXCOORD0 + set, i, {u, v, 0}, false);
}

void TSurface::SetVertexTexCoords(int i, const TVec2& uv, int set) {
    VertexTexCoords(i, uv.x, uv.y, set);
}

// Opaque white on a surface without colours allocates nothing. Otherwise the array is made with a
// 255 fill. No Unlock happens here; SetVertexColor does it.
void TSurface::VertexColor(int i, int r, int g, int b, int a) {
    if (!InRange(i, CountVertices())) return;
    if (!colorarray && r == 255 && g == 255 && b == 255 && a == 255) return;
    TVertexArray& arr = MakeArray(ATTRIB_COLOR, 255);
    const std::uint8_t rgba[4] = {
        static_cast<std::uint8_t>(ClampByte(r)), static_cast<std::uint8_t>(ClampByte(g)),
        static_cast<std::uint8_t>(ClampByte(b)), static_cast<std::uint8_t>(ClampByte(a))};
    std::memcpy(arr.data.data() + 4 * static_cast<size_t>(i), rgba, 4);
}

void TSurface::SetVertexColor(int i, int r, int g, int b, int a) {
    VertexColor(i, r, g, b, a);
    if (colorarray) colorarray->Unlock();
}

TVec3 TSurface::GetVertexPosition(int i) const {
    return ReadVec(ATTRIB_POSITION, i);
}

TVec3 TSurface::GetVertexNormal(int i) const {
    return ReadVec(ATTRIB_NORMAL, i);
}

TVec3 TSurface::GetVertexTangent(int i) const {
    return ReadVec(ATTRIB_TANGENT, i);
}

TVec3 TSurface::GetVertexBinormal(int i) const {
    return ReadVec(ATTRIB_BINORMAL, i);
}

TVec2 TSurface::GetVertexTexCoords(int i, int set) const {
    if (!InRange(set, texCoordSets)) return {};
    return ReadVec(ATTRIB_TEXCOORD0 + set, i).xy();
}

// No colour array, or an index past it, reads as 255, matching the fill used when the array is
// made. Channel picks the byte within the four-byte rgba element.
int TSurface::ColorByte(int i, int channel) const {
    if (!colorarray || !InRange(i, colorarray->Count())) return 255;
    return colorarray->data[4 * static_cast<size_t>(i) + channel];
}

// Scales each byte to 0 to 1: 128 gives about 0.502.
TVec4 TSurface::GetVertexColor(int i) const {
    return {VertexRed(i) / 255.f, VertexGreen(i) / 255.f, VertexBlue(i) / 255.f,
            VertexAlpha(i) / 255.f};
}

} // namespace vantor
