#pragma once
// Key-framed local transforms. Every entity may hold an animation: a table of
// sequences, each a flat array of 7 floats per frame (position x, y, z, then
// rotation quaternion x, y, z, w, local to the parent). Copies of an entity
// share its animation object.

#include "core/object.h"

#include <vector>

namespace vantor {

class TEntity;
class TMesh;

class TSequence : public TObject {
  public:
    std::vector<float> animkeys;
    int CountFrames() const { return static_cast<int>(animkeys.size() / 7); }
};

class TAnimation : public TObject {
  public:
    TAnimation();
    // Index = animation number; may be shorter than the count or hold nulls.
    std::vector<Ref<TSequence>> sequences;
    std::vector<int> sequencelength;
    int sequenceiterator = 1;

    // Sequence index, made (with null entries before it) when missing.
    void SetSequence(int index, Ref<TSequence> sequence);
};

// The entity's animation, made on first use.
TAnimation& AnimationOf(TEntity& entity);
// Null when the entity never had one.
TAnimation* FindAnimation(const TEntity& entity);

// Counts changes to sequence tables and bone-to-mesh links, so that the
// skeletons built from them (skeleton.h) know when to look again.
unsigned AnimationGeneration();
void NoteAnimationChange();

} // namespace vantor
