#include "animation/animation.h"
#include "animation/animation_api.h"
#include "scene/entity.h"

namespace vantor {

int CountAnimations(const TEntity* entity) {
    if (!entity) return 0;
    const TAnimation* animation = FindAnimation(*entity);
    return animation ? animation->sequenceiterator : 1;
}

int AnimationLength(const TEntity* entity, int index) {
    if (!entity || index < 0) return 0;
    const TAnimation* animation = FindAnimation(*entity);
    // Without an animation the table is the fresh one, [0].
    if (!animation || index >= static_cast<int>(animation->sequencelength.size())) return 0;
    return animation->sequencelength[static_cast<size_t>(index)];
}

void ClearAnimation(TEntity* entity) {
    if (!entity) return;
    NoteAnimationChange();
    // An entity that never had an animation is already in the cleared state.
    if (TAnimation* animation = FindAnimation(*entity)) {
        animation->sequenceiterator = 1;
        animation->sequences.clear();
        animation->sequencelength.assign(1, 0);
    }
    entity->kids.ForEach([](TEntity* kid) { ClearAnimation(kid); });
}

void CopyFrames(TEntity* entity, const TEntity* source) {
    if (!entity || !source) return;
    NoteAnimationChange();
    TAnimation& mine = AnimationOf(*entity);
    const TAnimation* theirs = FindAnimation(*source);
    // Copies first: source may share this very animation object.
    std::vector<Ref<TSequence>> sequences;
    std::vector<int> lengths{0};
    if (theirs) {
        sequences = theirs->sequences;
        lengths = theirs->sequencelength;
    }
    if (sequences.empty()) sequences.emplace_back();
    // Pad to the animation count first, so the appended ones keep their numbers
    // even on an entity that had no keys of its own.
    const size_t first = static_cast<size_t>(mine.sequenceiterator);
    if (mine.sequences.size() < first) mine.sequences.resize(first);
    if (mine.sequencelength.size() < first) mine.sequencelength.resize(first, 0);
    mine.sequences.insert(mine.sequences.end(), sequences.begin(), sequences.end());
    mine.sequencelength.insert(mine.sequencelength.end(), lengths.begin(), lengths.end());
    ++mine.sequenceiterator;

    TLink<TEntity>* a = entity->kids.First();
    const TLink<TEntity>* b = source->kids.First();
    for (; a && b; a = a->Next(), b = b->Next())
        CopyFrames(a->Value(), b->Value());
}

} // namespace vantor
