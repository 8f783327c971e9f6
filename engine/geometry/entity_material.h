#pragma once
// The material painted on an entity as a whole (used by z-sorting and light
// textures; a mesh's surfaces carry their own). It is an entity part: scene
// sits below assets, so the entity itself knows nothing of materials.

namespace vantor {

class TEntity;
class TMaterial;

// The entity's own material, or null.
TMaterial* EntityMaterial(const TEntity& entity);

// Sets the material of the entity, of a mesh's surfaces too, and of every
// descendant when recursive.
void PaintEntity(TEntity* entity, TMaterial* material, int recursive = 0);
TMaterial* GetEntityMaterial(TEntity* entity);

} // namespace vantor
