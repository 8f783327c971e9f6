#include "animation/skeleton.h"

#include "animation/animation_api.h"
#include "animation/rotation_blend.h"
#include "animation/skinning.h"
#include "geometry/mesh.h"
#include "math/affine.h"
#include "scene/hierarchy_stamp.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace vantor {

namespace {

// frame modulo period into [0, period): a negative frame counts back from
// the cycle's end, and a value that cannot be placed (infinite, NaN) is 0.
float WrapFrame(float frame, int period) {
    if (!std::isfinite(frame)) return 0;
    const float p = static_cast<float>(period);
    // Children mostly get a frame their parent already reduced.
    if (frame >= 0 && frame < p) return frame;
    float r = std::fmod(frame, p);
    if (r < 0) r += p;
    // A tiny negative remainder rounds up to the period, the start of the next cycle.
    return r < p ? r : 0.0f;
}

// Poses one entity from its keys; returns the frame as its keys reduced it.
float PoseEntity(TEntity& e, const TSequence* s, float frame, float blend) {
    const int n = s ? s->CountFrames() : 0;
    if (n <= 0) return frame;
    int a = 0, b = 0;
    float t = 0;
    if (n > 1) {
        frame = WrapFrame(frame, n - 1);
        // frame is in [0, n - 1) now: truncation is floor, and a + 1 < n.
        a = static_cast<int>(frame);
        t = frame - static_cast<float>(a);
        b = t > 0 ? a + 1 : a;
    }
    const float* ka = s->animkeys.data() + 7 * static_cast<size_t>(a);
    TVec3 position{ka[0], ka[1], ka[2]};
    TQuat rotation{ka[3], ka[4], ka[5], ka[6]};
    // t = 0 would give key a exactly: skip the blend.
    if (t > 0) {
        const float* kb = s->animkeys.data() + 7 * static_cast<size_t>(b);
        // As TVec3::Blend, inline.
        const float u = 1 - t;
        position = {ka[0] * u + kb[0] * t, ka[1] * u + kb[1] * t, ka[2] * u + kb[2] * t};
        rotation = BlendRotation(rotation, {kb[3], kb[4], kb[5], kb[6]}, t);
    }
    if (blend < 1) {
        const float u = 1 - blend;
        position = {e.position.x * u + position.x * blend, e.position.y * u + position.y * blend,
                    e.position.z * u + position.z * blend};
        rotation = BlendRotation(e.quaternion, rotation, blend);
    }
    e.position = position;
    e.quaternion = rotation;
    return frame;
}

const TSequence* SequenceOf(const TEntity& e, int sequence) {
    const TAnimation* animation = FindAnimation(e);
    if (!animation || sequence < 0 || sequence >= static_cast<int>(animation->sequences.size()))
        return nullptr;
    const TSequence* s = animation->sequences[static_cast<size_t>(sequence)].get();
    return s && s->CountFrames() > 0 ? s : nullptr;
}

} // namespace

void TSkeleton::Clear() {
    nodes_.clear();
    inverseBind_.clear();
    held_.clear();
    afterLoop_.clear();
    meshes_.clear();
    tracks_.clear();
}

bool TSkeleton::Matches(const TEntity& root) const {
    if (nodes_.empty() || nodes_.front().entity != &root || generation_ != AnimationGeneration())
        return false;
    for (const TNode& node : nodes_) {
        const TEntity& e = *node.entity;
        if (!e.valid || e._hidden != node.hidden || e.kids.First() != node.firstKid) return false;
        if (node.parent >= 0 && (e.parent != nodes_[static_cast<size_t>(node.parent)].entity ||
                                 e.parentLink.Next() != node.nextSibling))
            return false;
    }
    return true;
}

int TSkeleton::Collect(TEntity& e, int parent, bool posed, std::vector<int>& bones) {
    const int index = static_cast<int>(nodes_.size());
    TNode node;
    node.entity = &e;
    node.firstKid = e.kids.First();
    node.nextSibling = e.parentLink.Next();
    node.hidden = e._hidden;
    node.parent = parent;
    node.posed = posed;
    nodes_.push_back(node);
    inverseBind_.push_back(e.originalmatinverse.value_or(TMat4::Identity()));
    if (parent >= 0) held_.emplace_back(&e);
    e.kids.ForEach([&](TEntity* kid) { Collect(*kid, index, posed && !kid->_hidden, bones); });
    (e.GetClass() == CLASS_BONE ? bones : afterLoop_).push_back(index);
    return index;
}

// bones are in the order UpdateMatrix(1) writes their slots (children
// first); where two share a slot the later write is the one that stays.
void TSkeleton::AssignSlots(TEntity& root, const std::vector<int>& bones) {
    std::set<std::pair<const TMesh*, int>> taken;
    for (auto it = bones.rbegin(); it != bones.rend(); ++it) {
        TNode& node = nodes_[static_cast<size_t>(*it)];
        TMesh* mesh = LiveAnimMesh(*node.entity);
        const int slot = node.entity->animMatrixIndex;
        if (!mesh || slot < 0 || !taken.emplace(mesh, slot).second) continue;
        if (!root.IsAncestorOf(mesh)) {
            node.meshAbove = true;
            continue;
        }
        auto found = std::find(meshes_.begin(), meshes_.end(), mesh);
        if (found == meshes_.end()) found = meshes_.insert(meshes_.end(), mesh);
        node.mesh = static_cast<int>(found - meshes_.begin());
        node.slot = slot;
    }
}

void TSkeleton::Build(TEntity& root) {
    Clear();
    generation_ = AnimationGeneration();
    std::vector<int> bones;
    Collect(root, -1, true, bones);
    AssignSlots(root, bones);
    frames_.assign(nodes_.size(), 0.0f);
    meshSlots_.assign(meshes_.size(), nullptr);
}

const std::vector<const TSequence*>& TSkeleton::Tracks(int sequence) {
    for (const TTracks& t : tracks_)
        if (t.sequence == sequence) return t.keys;
    TTracks& t = tracks_.emplace_back();
    t.sequence = sequence;
    t.keys.reserve(nodes_.size());
    for (const TNode& node : nodes_)
        t.keys.push_back(SequenceOf(*node.entity, sequence));
    return t.keys;
}

void TSkeleton::Run(TEntity& root, float frame, float blend, int sequence, int recursive,
                    int update) {
    // A callback below may free root, and with it this part's contents.
    Ref<TEntity> keep(&root);
    // Without a hierarchy change anywhere only the tables can be stale.
    if (nodes_.empty() || nodes_.front().entity != &root || hierarchyStamp_ != HierarchyStamp() ||
        generation_ != AnimationGeneration()) {
        if (!Matches(root)) Build(root);
        hierarchyStamp_ = HierarchyStamp();
    }
    const std::vector<const TSequence*>& keys = Tracks(sequence);
    std::fill(meshSlots_.begin(), meshSlots_.end(), nullptr);
    const size_t count = nodes_.size();
    for (size_t i = 0; i < count; ++i) {
        const TNode& node = nodes_[i];
        TEntity& e = *node.entity;
        const TEntity* parent = i ? nodes_[static_cast<size_t>(node.parent)].entity : e.parent;
        float f = i ? frames_[static_cast<size_t>(node.parent)] : frame;
        if (!i || (recursive && node.posed)) f = PoseEntity(e, keys[i], f, blend);
        frames_[i] = f;
        if (!update) continue;

        if (parent) {
            TMat4 local;
            local.MakeTransRotScale(e.position, e.quaternion, e.scale);
            AffineProduct(parent->mat, local, e.mat);
        } else {
            e.mat.MakeTransRotScale(e.position, e.quaternion, e.scale);
        }
        if (node.slot >= 0) {
            const size_t m = static_cast<size_t>(node.mesh);
            TMesh& mesh = *meshes_[m];
            if (node.slot >= mesh.bonecount) continue;
            if (!meshSlots_[m]) meshSlots_[m] = SkinSlots(mesh);
            // Global now times the inverse of global at load: loaded pose to current pose.
            float* skin = meshSlots_[m] + static_cast<size_t>(node.slot) * 16;
            AffineProduct(e.mat, inverseBind_[i], skin);
            skin[3] = skin[7] = skin[11] = 0;
        } else if (node.meshAbove) {
            UpdateAnimationMatrix(&e, 0);
        }
    }
    if (!update) return;
    for (size_t m = 0; m < meshes_.size(); ++m)
        if (meshSlots_[m]) NoteSkinMoved(*meshes_[m]);
    // Entities other than bones update their boxes, callbacks and bodies;
    // one of those may change the hierarchy, so the list is read afresh.
    for (size_t k = 0; k < afterLoop_.size(); ++k) {
        TEntity* e = nodes_[static_cast<size_t>(afterLoop_[k])].entity;
        if (e->valid) e->DoUpdateMatrixStuff();
    }
}

} // namespace vantor
