/*
 * Implements TMesh, an entity that holds shared surfaces and, for loaded assets, a reference
 * counting its instances. A mesh joins world->meshes when it is built and again on SetWorld. It
 * claims a slot in world->meshupdatemap when its matrix changes or it is updated, and gives the
 * slot back on Free. Surface edits go through EditSurfaces and then RefreshBounds, which rebuilds
 * the local box from the surface boxes before the world box. Update also recomputes and relocks
 * every surface.
 */
#include "geometry/mesh.h"

#include "animation/animation_api.h"
#include "assets/material.h"
#include "assets/mesh_reference.h"
#include "math/tform.h"
#include "scene/pick.h"
#include "scene/world.h"

#include <utility>

namespace vantor {

TMesh::TMesh() {
    if (world) world->meshes.AddLast(meshlink, this);
    SetKey("class", "Mesh");
    localaabb = TAABB();
    IncrementRenderableEntities(1);
}

TMesh::~TMesh() = default;

TEntity* TMesh::Copy(int recursive) {
    auto* m = new TMesh();
    CopyTo(m, recursive);
    return m;
}

void TMesh::CopyTo(TEntity* dst, int recursive) {
    auto* m = static_cast<TMesh*>(dst);
    m->surfaces = surfaces;
    m->reference = reference;
    // Each copy counts as one more instance of the reference; Free decrements the count and frees
    // the reference once it drops to zero.
    if (reference) ++reference->instancecount;
    m->localaabb = localaabb;
    m->animMatrix = animMatrix;
    TEntity::CopyTo(dst, recursive);
    // The copied bones must deform this copy, not the source.
    if (!surfaces.empty()) FixAnimMesh(m);
}

void TMesh::Free() {
    if (!valid) return;
    // Holds the mesh alive until Free returns, because the steps below still touch its members.
    Ref<TMesh> keep(this);
    meshlink.Unlink();
    ReleaseUpdateSlot();
    if (const auto clear = MeshLightHooks().clearLights) clear(*this);
    // The reference outlives this function's end, where its destruction logs.
    Ref<TMeshReference> ref = std::move(reference);
    if (ref && --ref->instancecount <= 0) ref->Free();
    surfaces.clear();
    TEntity::Free();
}

void TMesh::SetWorld(TWorld* newWorld) {
    TEntity::SetWorld(newWorld);
    if (world && meshlink.List() != &world->meshes) world->meshes.AddLast(meshlink, this);
}

void TMesh::UpdateLocalAABB() {
    if (!surfaces.empty()) {
        // Seeds the union with the first surface's box. With no surfaces the old localaabb is
        // kept, but the recursive box is still invalidated below.
        TAABB box = surfaces.front()->aabb;
        for (const Ref<TSurface>& s : surfaces)
            box.Add(s->aabb);
        box.Update();
        localaabb = box;
    }
    InvalidateRecursiveAABB();
}

void TMesh::RefreshBounds() {
    UpdateLocalAABB();
    UpdateAABB();
}

bool TMesh::RayCast(TPickQuery& q) {
    if (!q.Responds(static_cast<int>(collisiontype))) return false;
    TVec3 a, b, position, normal;
    // The ray is tested in mesh-local space, and the hit point and normal are turned back to world
    // space with mat when recorded.
    q.ToLocal(mat, &a, &b);
    TSurface* hitSurface = nullptr;
    int hitTriangle = -1;
    for (const Ref<TSurface>& s : surfaces) {
        TVec3 p, n;
        int triangle = -1;
        if (!s->RayCast(a, b, &p, &n, q.radius, 1, &triangle)) continue;
        // Later surfaces must be closer still.
        b = position = p;
        normal = n;
        hitSurface = s.get();
        hitTriangle = triangle;
    }
    if (!hitSurface) return false;
    q.Record(this, hitSurface, hitTriangle, -1, TFormPoint(position, &mat, nullptr),
             TFormNormal(normal, &mat, nullptr));
    return true;
}

int TMesh::IntersectsPlane(const TPlane& plane) const {
    // With no local box the answer is 0; otherwise the box, moved by mat, is tested against the
    // world-space plane.
    return localaabb ? localaabb->TForm(&mat, nullptr).IntersectsPlane(plane) : 0;
}

void TMesh::DoUpdateMatrixStuff() {
    TEntity::DoUpdateMatrixStuff();
    AddToUpdateList();
}

void TMesh::AddToUpdateList() {
    // A mesh that already holds a slot (position >= 0) is not added twice. Slots are handed out in
    // order, and the map grows by one for each slot.
    if (!world || meshupdatearrayposition >= 0) return;
    meshupdatearrayposition = world->meshupdatecount++;
    world->meshupdatemap.resize(world->meshupdatecount);
    world->meshupdatemap[meshupdatearrayposition] = this;
}

void TMesh::ReleaseUpdateSlot() {
    const int slot = std::exchange(meshupdatearrayposition, -1);
    // Only freeing the last slot shrinks the map. With count 5, freeing slot 4 pops it and count
    // becomes 4. Freeing slot 2 only nulls map[2] and count stays 5.
    if (!world || slot < 0 || slot >= world->meshupdatecount) return;
    world->meshupdatemap[slot] = nullptr;
    if (slot == world->meshupdatecount - 1) {
        world->meshupdatemap.pop_back();
        --world->meshupdatecount;
    }
}

TSurface* TMesh::AddSurface(TMaterial* material) {
    auto s = MakeRef<TSurface>();
    s->material = material;
    surfaces.push_back(s);
    return s.get();
}

TSurface* TMesh::GetSurface(int index) const {
    // Index 1 is surfaces[0]; 0 and anything past CountSurfaces give null.
    return index >= 1 && index <= CountSurfaces() ? surfaces[index - 1].get() : nullptr;
}

TSurface* TMesh::FindSurface(const TMaterial* material) const {
    for (const Ref<TSurface>& s : surfaces)
        if (s->material.get() == material) return s.get();
    return nullptr;
}

void TMesh::Lock() {
    for (const Ref<TSurface>& s : surfaces)
        s->Lock();
}

void TMesh::UpdateNormals(int flag) {
    for (const Ref<TSurface>& s : surfaces)
        s->UpdateNormals(flag);
}

void TMesh::Update() {
    for (const Ref<TSurface>& s : surfaces)
        s->Update(1);
    RefreshBounds();
    Lock();
    AddToUpdateList();
    UpdateOctreeNode();
}

template <class F> void TMesh::EditSurfaces(F&& op, bool updateBox) {
    for (const Ref<TSurface>& s : surfaces) {
        // The lock state is read before op runs, so a surface that was locked is locked again
        // after the edit and an unlocked one stays unlocked.
        const bool locked = s->vertexarray && s->vertexarray->locked;
        op(*s);
        if (updateBox) s->UpdateAABB();
        s->UpdateCollision();
        if (locked) s->Lock();
    }
}

void TMesh::Rotate(const TVec3& euler) {
    EditSurfaces([&](TSurface& s) { s.Rotate_(euler); }, true);
    RefreshBounds();
}

void TMesh::Scalet(const float* v) {
    // No per-surface box is made here, because Update then recomputes every surface's box,
    // tangents and collision and refreshes the bounds.
    EditSurfaces([&](TSurface& s) { s.Scale(v); }, false);
    Update();
}

void TMesh::TranslateSurfaces(const TVec3& v) {
    EditSurfaces([&](TSurface& s) { s.Translate_(v); }, false);
    RefreshBounds();
}

void TMesh::Add(TMesh* destination) {
    // A null destination or a merge into itself is ignored. Surfaces are matched by material
    // pointer, and a destination surface is added for each material it lacks.
    if (!destination || destination == this) return;
    for (const Ref<TSurface>& s : surfaces) {
        TSurface* d = destination->FindSurface(s->material.get());
        if (!d) d = destination->AddSurface(s->material.get());
        s->Add(d);
    }
}

} // namespace vantor
