/*
 * Thin public wrappers over TMesh and TSurface. Mesh functions do nothing, or return null or zero,
 * for a null mesh or one whose valid flag is cleared; surface functions only check for null. The
 * editing helpers keep a locked surface locked after changing it. AddMesh and CreateDecal refresh
 * the mesh's bounds once its surfaces are built.
 */
#include "geometry/mesh_api.h"

#include "assets/material.h"
#include "scene/group.h"

namespace vantor {

namespace {

TMesh* Live(TMesh* m) {
    return m && m->valid ? m : nullptr;
}

template <class F> void EachSurface(TMesh* mesh, F&& f) {
    if (Live(mesh))
        for (const Ref<TSurface>& s : mesh->surfaces)
            f(*s);
}

bool Locked(const TSurface& s) {
    return s.vertexarray && s.vertexarray->locked;
}

} // namespace

TMesh* CreateMesh(TEntity* parent) {
    auto* m = new TMesh();
    // A null or freed parent is ignored; the mesh is still made and joins the default group.
    if (parent && parent->valid) m->SetParent(parent, 0);
    JoinDefaultGroup(m);
    return m;
}

Ref<TSurface> CreateSurface(TMesh* mesh, TMaterial* material) {
    // On a live mesh the mesh keeps the surface too and the returned Ref shares it; otherwise the
    // Ref is its only owner.
    if (Live(mesh)) return mesh->AddSurface(material);
    auto s = MakeRef<TSurface>();
    s->material = material;
    return s;
}

int CountSurfaces(TMesh* mesh) {
    return Live(mesh) ? mesh->CountSurfaces() : 0;
}

TSurface* GetSurface(TMesh* mesh, int index) {
    return Live(mesh) ? mesh->GetSurface(index) : nullptr;
}

TSurface* FindSurface(TMesh* mesh, TMaterial* material) {
    return Live(mesh) ? mesh->FindSurface(material) : nullptr;
}

void UpdateMesh(TMesh* mesh) {
    if (Live(mesh)) mesh->Update();
}

void FlipMesh(TMesh* mesh) {
    EachSurface(mesh, [](TSurface& s) {
        // Each flipped surface is locked afterwards, whether or not it was locked before, unlike
        // BoxMapMesh.
        s.Flip();
        s.Lock();
    });
}

void BoxMapMesh(TMesh* mesh, const TVec2& scale, const TVec3& offset) {
    EachSurface(mesh, [&](TSurface& s) {
        const bool locked = Locked(s);
        s.BoxMap(scale, offset);
        if (locked) s.Lock();
    });
}

void TranslateMesh(TMesh* mesh, const TVec3& v) {
    if (Live(mesh)) mesh->TranslateSurfaces(v);
}

void RotateMesh(TMesh* mesh, const TVec3& v) {
    if (!Live(mesh)) return;
    mesh->Rotate(v);
    // Rotate refreshes only the bounds; Update then recomputes each surface's box, tangents and
    // collision and relocks it.
    mesh->Update();
}

void ScaleMesh(TMesh* mesh, const TVec3& v) {
    // Scalet ends with the mesh's Update.
    if (Live(mesh)) mesh->Scalet(v.Pointer());
}

void AddMesh(TMesh* source, TMesh* destination) {
    if (!Live(source) || !Live(destination) || source == destination) return;
    for (const Ref<TSurface>& s : source->surfaces) {
        TSurface* d = destination->FindSurface(s->material.get());
        if (!d) {
            // The new surface is made bare and then painted, so Paint also records the material's
            // name as the preferred name, which AddSurface would not do.
            d = destination->AddSurface(nullptr);
            d->Paint(s->material.get());
        }
        s->Add(d);
    }
    destination->RefreshBounds();
}

int CountVertices(TSurface* s) {
    return s ? s->CountVertices() : 0;
}

int CountTriangles(TSurface* s) {
    return s ? s->CountTriangles() : 0;
}

int AddVertex(TSurface* s, const TVec3& position, const TVec3& normal, const TVec2& texcoord0,
              const TVec2& texcoord1) {
    return s ? s->lua_AddVertex(&position, &normal, &texcoord0, &texcoord1) : -1;
}

int AddTriangle(TSurface* s, int a, int b, int c) {
    return s ? s->AddTriangle(a, b, c) : -1;
}

int TriangleVertex(TSurface* s, int triangle, int corner) {
    return s ? s->TriangleVertex(triangle, corner) : -1;
}

void SetVertexPosition(TSurface* s, int i, const TVec3& p) {
    if (s) s->SetVertexPosition(i, p);
}

void SetVertexNormal(TSurface* s, int i, const TVec3& n) {
    if (s) s->SetVertexNormal(i, n);
}

void SetVertexTexCoords(TSurface* s, int i, const TVec2& uv, int set) {
    if (s) s->SetVertexTexCoords(i, uv, set);
}

void SetVertexColor(TSurface* s, int i, const TVec4& c) {
    if (s)
        s->SetVertexColor(i, static_cast<int>(c.x * 255), static_cast<int>(c.y * 255),
                          static_cast<int>(c.z * 255), static_cast<int>(c.w * 255));
}

TVec3 GetVertexPosition(TSurface* s, int i) {
    return s ? s->GetVertexPosition(i) : TVec3{};
}

TVec3 GetVertexNormal(TSurface* s, int i) {
    return s ? s->GetVertexNormal(i) : TVec3{};
}

TVec2 GetVertexTexCoords(TSurface* s, int i, int set) {
    return s ? s->GetVertexTexCoords(i, set) : TVec2{};
}

TVec4 GetVertexColor(TSurface* s, int i) {
    // A missing surface reads as opaque white.
    return s ? s->GetVertexColor(i) : TVec4{1, 1, 1, 1};
}

void PaintSurface(TSurface* s, TMaterial* material) {
    if (s) s->Paint(material);
}

TMaterial* GetSurfaceMaterial(TSurface* s) {
    return s ? s->material.get() : nullptr;
}

TMesh* CreateDecal(TObject* object, const TVec3& position, float radius, int) {
    auto* surface = dynamic_cast<TSurface*>(object);
    if (!surface) return nullptr;
    TAABB box;
    // The box is a cube of side 2·radius centred on position. For example, position (10, 0, 0)
    // with radius 2 spans x from 8 to 12.
    box.x0 = position.x - radius, box.y0 = position.y - radius, box.z0 = position.z - radius;
    box.x1 = position.x + radius, box.y1 = position.y + radius, box.z1 = position.z + radius;
    box.Update();
    auto decal = MakeRef<TSurface>();
    // Extract copies at most 32 triangles into decal; a result of zero means nothing lies in the
    // box, and no mesh is made.
    if (surface->Extract(box, decal.get(), 32) == 0) return nullptr;
    TMesh* mesh = CreateMesh();
    mesh->surfaces.push_back(decal);
    // The offset moves the box's low corner (position − radius) to 0 and the scale spans its
    // 2·radius width, so the texture covers the box.
    decal->BoxMap({2 * radius, 2 * radius},
                  {radius - position.x, radius - position.y, radius - position.z});
    mesh->RefreshBounds();
    return mesh;
}

} // namespace vantor
