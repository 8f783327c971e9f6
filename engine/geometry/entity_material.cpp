/*
 * Keeps an entity's whole-entity material as a TMaterialPart attached to the entity, and also
 * paints it onto a mesh's own surfaces. PaintEntity and TMesh::Paint both go through the shared
 * Paint helper. EntityMaterial reads the part back, and the public entry points ignore null or
 * freed entities.
 */
#include "geometry/entity_material.h"

#include "assets/material.h"
#include "geometry/mesh.h"

namespace vantor {

namespace {

struct TMaterialPart : TEntityPart {
    Ref<TMaterial> material;

    void Free(TEntity&) override { material = nullptr; }
    // Copies share the material.
    void CopyTo(const TEntity&, TEntity& dst) const override {
        // The copy gets its own part holding the same material, so both entities refer to one
        // material.
        dst.MakePart<TMaterialPart>().material = material;
    }
};

void Paint(TEntity& e, TMaterial* material, int recursive) {
    if (e.GetClass() == CLASS_MESH)
        for (const Ref<TSurface>& s : static_cast<TMesh&>(e).surfaces)
            s->Paint(material);
    // Clearing a material that was never set makes no part.
    if (material || e.FindPart<TMaterialPart>()) e.MakePart<TMaterialPart>().material = material;
    // Kids are always painted with recursive set to 1, so one recursive call reaches the whole
    // subtree below.
    if (recursive) e.kids.ForEach([&](TEntity* kid) { Paint(*kid, material, 1); });
}

} // namespace

TMaterial* EntityMaterial(const TEntity& entity) {
    const TMaterialPart* part = entity.FindPart<TMaterialPart>();
    return part ? part->material.get() : nullptr;
}

void PaintEntity(TEntity* entity, TMaterial* material, int recursive) {
    if (entity && entity->valid) Paint(*entity, material, recursive);
}

TMaterial* GetEntityMaterial(TEntity* entity) {
    return entity && entity->valid ? EntityMaterial(*entity) : nullptr;
}

void TMesh::Paint(TMaterial* newMaterial, int recursive) {
    vantor::Paint(*this, newMaterial, recursive);
}

} // namespace vantor
