#include "animation/animation_api.h"
#include "animation/skeleton.h"
#include "scene/entity.h"

namespace vantor {

void SetFrame(TEntity* entity, float frame, float blend, int sequence, int recursive, int update) {
    if (!entity || !entity->valid) return;
    // Every bone below writes its skinning matrix as its own matrix updates,
    // so a separate UpdateAnimationMatrix pass would only repeat the writes.
    entity->MakePart<TSkeleton>().Run(*entity, frame, blend, sequence, recursive, update);
}

void Animate(TEntity* entity, float frame, float blend, int sequence, int recursive) {
    SetFrame(entity, frame, blend, sequence, recursive, 1);
}

} // namespace vantor
