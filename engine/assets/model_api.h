#pragma once
// The public functions of models (see model.h and model_load.h).

#include "assets/model.h"
#include "assets/model_load.h"

#include <string>

namespace vantor {

class TWorld;

// Writes the shared table of the model's reference; index 0 to 7.
void SetModelLODDistance(TModel* model, float distance, int index);
// The resolved path of the model's file.
std::string ModelName(const TModel* model);
// The levels the model's reference loaded.
int CountModelLODEntities(const TModel* model);
// The reference's loaded level mesh (not the instance's copy); null out of range.
TEntity* GetModelLODEntity(const TModel* model, int index);

// Lets every model of the world choose its level for the viewer, once per
// frame of the world (the renderer runs it before a camera draws).
void UpdateModelLODs(TWorld& world, const TEntity& viewer);

// Joins models to the world update: the collision script of each record
// whose entity is a model (engine start-up).
void RegisterModelHooks();

} // namespace vantor
