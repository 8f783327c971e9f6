#pragma once
// Sounds emitted by entities: each entity keeps the sources it emits until
// they finish, and is in its world's emitsoundlist while it has any. The
// sources follow the entity as it moves. Freeing the entity stops them.

#include "audio/source.h"
#include "scene/entity_part.h"
#include "scene/list.h"

#include <vector>

namespace vantor {

class TEntity;
class TWorld;

class TEmittedSounds : public TEntityPart {
  public:
    std::vector<Ref<TSource>> sources;
    TLink<TEntity> link; // in world->emitsoundlist

    // Drops the finished sources and moves the others to the entity; leaves
    // the world's list when none is left.
    void Update(TEntity& entity);
    // Stops every source and drops the list.
    void Stop();

    void Free(TEntity&) override { Stop(); }
    void SetWorld(TEntity& entity, TWorld* newWorld) override;
};

// A playing source of the sound at the entity's position; null without a
// sound or a valid entity.
Ref<TSource> EmitSound(TEntity* entity, TSound* sound, float range = 50, float volume = 1,
                       int loop = 0);

// Every entity of the world's emitsoundlist, once per world update.
void UpdateEmittedSounds(TWorld* world);

} // namespace vantor
