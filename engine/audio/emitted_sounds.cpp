/*
 * Keeps each emitting entity's sources attached to it. EmitSound starts a source, stores it in the
 * entity's TEmittedSounds part and links the entity into its world's emitsoundlist.
 * UpdateEmittedSounds walks that list on each world update, and Update drops stopped sources,
 * moves the rest to the entity and unlinks it once none remain.
 */
#include "audio/emitted_sounds.h"

#include "scene/entity.h"
#include "scene/world.h"

namespace vantor {

void TEmittedSounds::Update(TEntity& entity) {
    // Without a device every source reads as stopped, so the list empties on the first update.
    std::erase_if(sources, [](const Ref<TSource>& s) { return s->GetState() == SOURCE_STOPPED; });
    const TVec3 position = entity.GetPosition(1);
    for (const Ref<TSource>& s : sources)
        s->SetPosition(position);
    if (sources.empty()) link.Unlink();
}

void TEmittedSounds::Stop() {
    for (const Ref<TSource>& s : sources)
        s->Stop();
    sources.clear();
    link.Unlink();
}

void TEmittedSounds::SetWorld(TEntity& entity, TWorld* newWorld) {
    // An entity that had no sources stays out of the new world's list.
    if (link.Linked()) newWorld->emitsoundlist.AddLast(link, &entity);
}

Ref<TSource> EmitSound(TEntity* entity, TSound* sound, float range, float volume, int loop) {
    if (!entity || !entity->valid || !sound) return nullptr;
    Ref<TSource> source = sound->Cue(loop ? SOURCE_LOOP : 0);
    if (!source) return nullptr;
    source->SetVolume(volume);
    source->SetRange(range);
    source->SetPosition(entity->GetPosition(1));
    source->Play();
    auto& emitted = entity->MakePart<TEmittedSounds>();
    emitted.sources.push_back(source);
    // The link is made once per entity, and only while it is in a world; later sounds reuse it.
    if (!emitted.link.Linked() && entity->world)
        entity->world->emitsoundlist.AddLast(emitted.link, entity);
    return source;
}

void UpdateEmittedSounds(TWorld* world) {
    world->emitsoundlist.ForEach([](TEntity* e) {
        if (auto* emitted = e->FindPart<TEmittedSounds>()) emitted->Update(*e);
    });
}

} // namespace vantor
