#pragma once
// A posed hierarchy laid out once for posing: the entities below the one
// Animate is called on, parents before children, with a parent-index table,
// each one's key table for the sequences asked for, its skinning slot and
// inverse bind matrix. Posing then runs over that instead of walking child
// lists and searching each bone's mesh every frame: the key blends
// four bones at a time, then poses, global and skinning matrices parent first.
//
// The layout is checked against the entities' own hierarchy links and hide
// state whenever the hierarchy stamp moved, and rebuilt when they or the
// animation generation differ; the entities stay the authority for the pose (a
// blend starts from their position and quaternion, so a script that moved a
// bone is seen) and get their transforms written back in the same loop.
// A bone's slot, inverse bind matrix and mesh link are read when the layout
// is built; the model reader and copies set them before any pose, and
// FixAnimMesh counts as an animation change.

#include "animation/animation.h"
#include "math/mat4.h"
#include "scene/entity.h"

#include <vector>

namespace vantor {

class TMesh;

class TSkeleton : public TEntityPart {
  public:
    // SetFrame on root, the part's entity: poses root (and, when recursive,
    // its visible descendants); when update is set, then the global and
    // skinning matrices of the whole subtree, as root.UpdateMatrix(1) would.
    void Run(TEntity& root, float frame, float blend, int sequence, int recursive, int update);
    void Free(TEntity&) override { Clear(); }

  private:
    struct TNode {
        TEntity* entity = nullptr;
        // The links the layout was built from, compared before each use.
        const TLink<TEntity>* firstKid = nullptr;
        const TLink<TEntity>* nextSibling = nullptr;
        int hidden = 0;
        int parent = -1;
        // The mesh (index into meshes_) and slot this bone writes, or -1.
        int mesh = -1;
        int slot = -1;
        // Reached by a recursive pose: no hidden entity on the way from root.
        bool posed = false;
        // The bone's mesh is above root: it writes through the per-bone update.
        bool meshAbove = false;
    };
    struct TTracks {
        int sequence;
        std::vector<const TSequence*> keys; // per node, null: no keys
    };

    bool Matches(const TEntity& root) const;
    void Build(TEntity& root);
    int Collect(TEntity& e, int parent, bool posed, std::vector<int>& bones);
    void AssignSlots(TEntity& root, const std::vector<int>& bones);
    const std::vector<const TSequence*>& Tracks(int sequence);
    void Clear();

    std::vector<TNode> nodes_;
    std::vector<TMat4> inverseBind_; // per node, identity where none
    // Keeps every node but root allocated, so a freed one is seen as freed.
    std::vector<Ref<TEntity>> held_;
    // Nodes other than bones, children first: their own matrix work runs
    // after the loop, in the order UpdateMatrix(1) runs it.
    std::vector<int> afterLoop_;
    std::vector<TMesh*> meshes_;
    std::vector<TTracks> tracks_;
    std::vector<float> frames_;
    std::vector<float*> meshSlots_; // per mesh, made on its first write of a run
    unsigned generation_ = 0;
    unsigned hierarchyStamp_ = 0;
};

} // namespace vantor
