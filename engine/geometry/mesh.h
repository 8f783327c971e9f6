#pragma once
// TMesh: an entity with an ordered list of surfaces. Copies share the very
// same surfaces, so editing one instance edits them all.

#include "geometry/surface.h"
#include "scene/entity.h"

#include <optional>
#include <unordered_set>
#include <vector>

namespace vantor {

class TLight;
class TMaterial;
class TMeshReference;

// The renderer's side of a mesh's lights; every light fills them when made,
// so they are set whenever affectedLights can hold anything.
struct TMeshLightHooks {
    // Drops the mesh from its lights, marking the shadows it cast stale.
    void (*clearLights)(TMesh& mesh) = nullptr;
    // Marks the shadows the mesh cast stale in each of its lights.
    void (*refreshLights)(TMesh& mesh) = nullptr;
};

TMeshLightHooks& MeshLightHooks();

class TMesh : public TEntity {
  public:
    TMesh();
    ~TMesh() override;

    TLink<TEntity> meshlink; // in world->meshes
    // In order; counted from 1 by GetSurface.
    std::vector<Ref<TSurface>> surfaces;
    // The loaded asset this mesh is an instance of; null for built meshes.
    Ref<TMeshReference> reference;
    std::vector<float> animMatrix;
    int meshupdatearrayposition = -1;
    // The point and spot lights whose reach this mesh is in; the renderer
    // keeps it (render/light_mesh.cpp).
    std::unordered_set<TLight*> affectedLights;
    // The matrix at the last light update; null forces the next one.
    std::optional<TMat4> lastRenderMatrix;
    int addedToUpdateList = 0;

    int GetClass() const override { return CLASS_MESH; }
    TEntity* Copy(int recursive) override;
    void CopyTo(TEntity* dst, int recursive) override;
    void Free() override;
    void SetWorld(TWorld* newWorld) override;
    void UpdateLocalAABB() override;
    // Paints the surfaces and the mesh, as PaintEntity does (entity_material.cpp).
    void Paint(TMaterial* newMaterial, int recursive = 0);
    // Tests the surfaces' triangles.
    bool RayCast(TPickQuery& query) override;

    int IntersectsPlane(const TPlane& plane) const;
    int IsShadowCaster() const { return castshadows; }
    void AddToUpdateList();
    // Queues the mesh for the next render's light update.
    void DoUpdateMatrixStuff() override;
    // Marks the shadows it cast stale and queues the light update.
    void SetShadowMode(int mode, int recursive = 0) override;
    int CountSurfaces() const { return static_cast<int>(surfaces.size()); }
    int Animated() const { return !animMatrix.empty(); }
    // Merges every surface into destination's surface of the same material.
    void Add(TMesh* destination);
    void Rotate(const TVec3& euler);
    void Scalet(const float* v);
    void Update();
    void TranslateSurfaces(const TVec3& v);
    void Lock();
    void UpdateNormals(int flag = 1);
    TSurface* FindSurface(const TMaterial* material) const;
    // 1-based; null out of range.
    TSurface* GetSurface(int index) const;
    TSurface* AddSurface(TMaterial* material);

    // The local and world boxes after the surfaces changed.
    void RefreshBounds();

  private:
    void ReleaseUpdateSlot();
    // Applies op to every surface, then the box, collision and re-lock each
    // edited surface needs.
    template <class F> void EditSurfaces(F&& op, bool updateBox);
};

} // namespace vantor
