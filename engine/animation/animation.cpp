/*
 * Keeps a module-wide change counter and each entity's key-frame table. SetSequence stores a
 * sequence at any non-negative index, grows both parallel vectors and records its frame count.
 * AnimationOf creates a table on first use, while FindAnimation only looks.
 */
#include "animation/animation.h"

#include "scene/entity.h"

namespace vantor {

namespace {
// Only ever increases; readers compare it against a value they saved earlier.
unsigned generation = 0;
} // namespace

unsigned AnimationGeneration() {
    return generation;
}

void NoteAnimationChange() {
    ++generation;
}

// Braces make a one-element list holding 0, matching the single slot that sequenceiterator 1
// counts.
TAnimation::TAnimation() : sequencelength{0} {}

void TAnimation::SetSequence(int index, Ref<TSequence> sequence) {
    if (index < 0) return;
    NoteAnimationChange();
    const size_t slot = static_cast<size_t>(index);
    if (sequences.size() <= slot) sequences.resize(slot + 1);
    if (sequencelength.size() <= slot) sequencelength.resize(slot + 1, 0);
    sequencelength[slot] = sequence ? sequence->CountFrames() : 0;
    sequences[slot] = std::move(sequence);
    // Stays one past the highest index set; index 4 on a fresh table raises it from 1 to 5.
    if (sequenceiterator <= index) sequenceiterator = index + 1;
}

TAnimation& AnimationOf(TEntity& entity) {
    if (!entity.animation) entity.animation = Ref<TObject>(new TAnimation());
    return *static_cast<TAnimation*>(entity.animation.get());
}

// Only this module and entity copies fill the field, always with a TAnimation.
TAnimation* FindAnimation(const TEntity& entity) {
    return static_cast<TAnimation*>(entity.animation.get());
}

} // namespace vantor
