#pragma once
// The public mesh and surface functions. Surfaces are counted from 1 by
// GetSurface; vertices and triangles from 0.

#include "geometry/mesh.h"
#include "geometry/surface.h"

namespace vantor {

TMesh* CreateMesh(TEntity* parent = nullptr);
// With a null mesh: a free-standing surface, owned by the returned handle.
Ref<TSurface> CreateSurface(TMesh* mesh, TMaterial* material = nullptr);
int CountSurfaces(TMesh* mesh);
TSurface* GetSurface(TMesh* mesh, int index);
TSurface* FindSurface(TMesh* mesh, TMaterial* material);
void UpdateMesh(TMesh* mesh);
void FlipMesh(TMesh* mesh);
void BoxMapMesh(TMesh* mesh, const TVec2& scale = {1, 1}, const TVec3& offset = {});
void TranslateMesh(TMesh* mesh, const TVec3& v);
void RotateMesh(TMesh* mesh, const TVec3& v);
void ScaleMesh(TMesh* mesh, const TVec3& v);
void AddMesh(TMesh* source, TMesh* destination);
// A new mesh of at most 32 triangles of the surface within radius of position,
// textured across the box; null when nothing lies there.
TMesh* CreateDecal(TObject* surface, const TVec3& position, float radius, int flags = 0);

int CountVertices(TSurface* s);
int CountTriangles(TSurface* s);
int AddVertex(TSurface* s, const TVec3& position, const TVec3& normal = {},
              const TVec2& texcoord0 = {}, const TVec2& texcoord1 = {});
int AddTriangle(TSurface* s, int a, int b, int c);
int TriangleVertex(TSurface* s, int triangle, int corner);
void SetVertexPosition(TSurface* s, int i, const TVec3& p);
void SetVertexNormal(TSurface* s, int i, const TVec3& n);
void SetVertexTexCoords(TSurface* s, int i, const TVec2& uv, int set = 0);
// Components 0 to 1.
void SetVertexColor(TSurface* s, int i, const TVec4& color);
TVec3 GetVertexPosition(TSurface* s, int i);
TVec3 GetVertexNormal(TSurface* s, int i);
TVec2 GetVertexTexCoords(TSurface* s, int i, int set = 0);
TVec4 GetVertexColor(TSurface* s, int i);
void PaintSurface(TSurface* s, TMaterial* material);
TMaterial* GetSurfaceMaterial(TSurface* s);

TMesh* CreatePlane(TEntity* parent = nullptr);
TMesh* CreateCube(TEntity* parent = nullptr);
// Segments 2 to 100, else null.
TMesh* CreateSphere(int segments = 8, TEntity* parent = nullptr);
// Segments 3 to 32767, else null.
TMesh* CreateCylinder(int segments = 16, int solid = 1, TEntity* parent = nullptr);
// Segments 3 to 100, else null.
TMesh* CreateCone(int segments = 16, int solid = 1, TEntity* parent = nullptr);

} // namespace vantor
