/*
 * Null-tolerant wrappers over TModel and its reference for the public API, plus the per-frame
 * level pass and the collision hook. UpdateModelLODs walks the world's models and stamps each with
 * the world's render tick. RegisterModelHooks installs CollisionScript, which forwards a collision
 * record to the class script only when the record's entity is a model that uses one.
 */
#include "assets/model_api.h"

#include "scene/world.h"
#include "scene/world_hooks.h"

namespace vantor {

namespace {

void CollisionScript(const TCollisionRecord& record) {
    if (record.entity->GetClass() != CLASS_MODEL) return;
    auto* model = static_cast<TModel*>(record.entity.get());
    if (model->UseCollisionScript())
        model->RunCollisionScript(record.other.get(), record.position, record.normal, record.force,
                                  record.speed);
}

} // namespace

void SetModelLODDistance(TModel* model, float distance, int index) {
    if (model) model->SetLODDistance(distance, index);
}

std::string ModelName(const TModel* model) {
    return model && model->reference ? model->reference->path : std::string();
}

int CountModelLODEntities(const TModel* model) {
    return model && model->reference ? model->reference->LOD_count : 0;
}

TEntity* GetModelLODEntity(const TModel* model, int index) {
    if (!model || !model->reference || index < 0 || index >= model->reference->LOD_count)
        return nullptr;
    return model->reference->LODEntity[index].get();
}

void UpdateModelLODs(TWorld& world, const TEntity& viewer) {
    world.models.ForEach([&](TEntity* e) {
        auto* model = static_cast<TModel*>(e);
        // The stamp means a second viewer drawn in the same frame keeps the level chosen for the
        // first.
        if (model->updatelodticks == world.renderticks) return;
        model->updatelodticks = world.renderticks;
        model->UpdateLOD(&viewer);
    });
}

void RegisterModelHooks() {
    WorldUpdateHooks().collisionScript = CollisionScript;
}

} // namespace vantor
