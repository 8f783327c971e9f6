#pragma once
// TSurface: the unit of geometry. Per-vertex attribute arrays, an optional
// 16-bit index array and one material. Editing happens in system memory;
// Lock() asks for GPU copies of every array (the renderer draws surfaces, see
// render/surface_draw.h), edits drop the GPU copy of what they touch.
// Vertex indices are 0-based; out-of-range reads give zeros and
// out-of-range writes are ignored.

#include "geometry/vertex_array.h"
#include "math/math.h"
#include "core/object.h"

#include <array>
#include <string>

namespace vantor {

class TMaterial;
class TMesh;
class TPhysicsShape;
class TStream;

inline constexpr int kMaxSurfaceVertices = 65535;

// The fixed attributes, in the order of the surface stream.
enum TSurfaceAttribute {
    ATTRIB_POSITION,
    ATTRIB_NORMAL,
    ATTRIB_TEXCOORD0,
    ATTRIB_TEXCOORD1,
    ATTRIB_COLOR,
    ATTRIB_BINORMAL,
    ATTRIB_TANGENT,
    ATTRIB_BONEINDEX,
    ATTRIB_BONEWEIGHT,
    ATTRIB_COUNT
};

class TSurface : public TObject {
  public:
    static constexpr int texCoordSets = 2;
    // Surface ray casts go through the physics library.
    static constexpr int PickDriver = 1;
    // Stream flag: a serialised collision shape follows the indices.
    static constexpr int kStreamCollision = 512;

    TSurface();
    ~TSurface() override;

    Ref<TMaterial> material;
    Ref<TElementArray> indicearray;
    Ref<TVertexArray> vertexarray, normalarray;
    std::array<Ref<TVertexArray>, texCoordSets> texcoordarray;
    Ref<TVertexArray> colorarray, tangentarray, binormalarray, boneindicearray, boneweightarray;
    TAABB aabb;
    Ref<TPhysicsShape> newtonCollision;
    int Mode = kTriangles;
    int drawinstanced = 1;
    std::string preferredMaterialName;
    int updateCollisionNeeded = 1;
    int bonecount = 0;

    // --- Arrays by attribute.
    Ref<TVertexArray>& Array(int attribute);
    // The array, made (sized for the vertices, every byte `fill`) when missing.
    TVertexArray& MakeArray(int attribute, std::uint8_t fill = 0);
    // A new array in the slot, replacing any, with `bytes` undefined bytes
    // for a reader to fill.
    TVertexArray& ReplaceArray(int attribute, size_t bytes);
    // The stream bit of an attribute and its bytes per vertex.
    static int AttributeBit(int attribute);
    static int AttributeBytes(int attribute);

    // --- Streams. Path forms open and close the file themselves.
    // Null for an unreadable source, a version other than 1 or bad sizes.
    static Ref<TSurface> Load(TStream* stream, TMesh* mesh);
    static Ref<TSurface> Load(const std::string& path, TMesh* mesh);
    int Save(TStream* stream) const;
    int Save(const std::string& path) const;

    virtual void Clear();
    int CountVertices() const;
    int IndiceSize() const;
    virtual void Paint(TMaterial* m);
    virtual void Update(int flag);
    virtual void UpdateAABB();

    // --- Collision.
    virtual Ref<TPhysicsShape> ToHull(const TMat4* matrix = nullptr) const;
    virtual Ref<TPhysicsShape> ToShape(const TMat4* matrix = nullptr) const;
    virtual void UpdateCollision();
    // Closest hit of p0→p1 (surface space); triangle gets the triangle hit.
    virtual int RayCast(const TVec3& p0, const TVec3& p1, TVec3* hitPosition, TVec3* hitNormal,
                        float radius = 0, int closest = 1, int* triangle = nullptr);
    static TVec3 TriangleNormal(const float* nine, TVec3* out = nullptr);
    // Appends up to limit triangles touching box as unindexed vertices.
    virtual int Extract(const TAABB& box, TSurface* destination, int limit);

    // --- Moving geometry.
    virtual void Flip();
    virtual void Translate(const float* v);
    virtual void Scale(const float* v);
    virtual void Rotate(const float* euler);
    void Translate_(const TVec3& v) { Translate(v.Pointer()); }
    void Scale_(const TVec3& v) { Scale(v.Pointer()); }
    void Rotate_(const TVec3& v) { Rotate(v.Pointer()); }
    virtual void TForm(const TMat4& m);
    virtual void BoxMap(const TVec2& scale = {1, 1}, const TVec3& offset = {});

    // --- Vertices and indices.
    int AddVertex(const float* position, const float* normal = nullptr,
                  const float* texcoord0 = nullptr, const float* texcoord1 = nullptr);
    int lua_AddVertex(const TVec3* position, const TVec3* normal = nullptr,
                      const TVec2* texcoord0 = nullptr, const TVec2* texcoord1 = nullptr);
    virtual int AddVertex2(float x, float y, float z, float nx = 0, float ny = 0, float nz = 0,
                           float s0 = 0, float t0 = 0, float s1 = 0, float t1 = 0, int r = 255,
                           int g = 255, int b = 255, int a = 255);
    // Appends this surface to destination; 0 (nothing changed) past 65535 vertices.
    virtual int Add(TSurface* destination, const TMat4* matrix = nullptr) const;
    virtual int FindVertex(float x, float y, float z, float nx, float ny, float nz, float s0,
                           float t0, float s1, float t1, int r, int g, int b, int a);
    // -1 (nothing added) for an index outside 0 to 65535.
    virtual int AddIndice(int i);
    virtual int AddTriangle(int a, int b, int c);
    int TriangleVertex(int triangle, int corner) const;
    int IndiceVertex(int i) const;
    int CountTriangles() const;
    int CountIndices() const;

    void VertexPosition(int i, float x, float y, float z);
    void VertexNormal(int i, float x, float y, float z);
    void VertexTexCoords(int i, float u, float v, int set = 0);
    void VertexColor(int i, int r, int g, int b, int a);
    TVec3 GetVertexPosition(int i) const;
    TVec3 GetVertexNormal(int i) const;
    TVec3 GetVertexBinormal(int i) const;
    TVec3 GetVertexTangent(int i) const;
    TVec2 GetVertexTexCoords(int i, int set = 0) const;
    TVec4 GetVertexColor(int i) const;
    void SetVertexPosition(int i, const TVec3& p);
    void SetVertexNormal(int i, const TVec3& n);
    void SetVertexBinormal(int i, const TVec3& b);
    void SetVertexTangent(int i, const TVec3& t);
    void SetVertexTexCoords(int i, const TVec2& uv, int set = 0);
    void SetVertexColor(int i, int r, int g, int b, int a);
    float VertexX(int i) const { return GetVertexPosition(i).x; }
    float VertexY(int i) const { return GetVertexPosition(i).y; }
    float VertexZ(int i) const { return GetVertexPosition(i).z; }
    float VertexNX(int i) const { return GetVertexNormal(i).x; }
    float VertexNY(int i) const { return GetVertexNormal(i).y; }
    float VertexNZ(int i) const { return GetVertexNormal(i).z; }
    float VertexU(int i, int set = 0) const { return GetVertexTexCoords(i, set).x; }
    float VertexV(int i, int set = 0) const { return GetVertexTexCoords(i, set).y; }
    int VertexRed(int i) const { return ColorByte(i, 0); }
    int VertexGreen(int i) const { return ColorByte(i, 1); }
    int VertexBlue(int i) const { return ColorByte(i, 2); }
    int VertexAlpha(int i) const { return ColorByte(i, 3); }

    // 1 when every index and every array size is consistent.
    int Check() const;
    int IntersectsPlane(const TPlane& plane) const;

    // --- GPU copies of every array.
    void Lock();
    void Unlock();

    virtual void UpdateNormals(int flag = 1);
    virtual void UpdateTangentsAndBinormals();

    // --- Slicing.
    int Slice(const TPlane& plane, TSurface* front, TSurface* back, int mode = 0) const;
    static int SliceTriangle(TSurface* front, TSurface* back, const TVec3& p0, const TVec3& p1,
                             const TVec3& p2, const TPlane& plane, int mode = 0);

  private:
    int ColorByte(int i, int channel) const;
    // Writes three floats (or fewer, by the array's coordinates) at vertex i.
    void WriteVec(int attribute, int i, const TVec3& v, bool createOnDefault);
    TVec3 ReadVec(int attribute, int i) const;
    void WidenBox(const TVec3& p);
    void AppendIndex(int i);
};

} // namespace vantor
