#include "animation/skeleton.h"

#include "animation/animation_api.h"
#include "animation/pose_lanes.h"
#include "animation/rotation_blend.h"
#include "animation/skinning.h"
#include "geometry/mesh.h"
#include "scene/hierarchy_stamp.h"

#include <algorithm>
#include <array>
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

// Where frame falls in keys s: key a, the next key b and the fraction t of
// the way (0 when b = a); frame becomes the frame as the keys reduce it.
struct TKeyPair {
    const float* a;
    const float* b;
    float t;
};

TKeyPair KeyPair(const TSequence& s, int n, float& frame) {
    int a = 0, b = 0;
    float t = 0;
    if (n > 1) {
        frame = WrapFrame(frame, n - 1);
        // frame is in [0, n - 1) now: truncation is floor, and a + 1 < n.
        a = static_cast<int>(frame);
        t = frame - static_cast<float>(a);
        b = t > 0 ? a + 1 : a;
    }
    const float* keys = s.animkeys.data();
    return {keys + 7 * static_cast<size_t>(a), keys + 7 * static_cast<size_t>(b), t};
}

// A blend below 1 goes from the entity's current pose towards the keys' one.
void BlendFromCurrent(const TEntity& e, TVec3& position, TQuat& rotation, float blend) {
    const float u = 1 - blend;
    position = {e.position.x * u + position.x * blend, e.position.y * u + position.y * blend,
                e.position.z * u + position.z * blend};
    rotation = BlendRotation(e.quaternion, rotation, blend);
}

constexpr size_t kPrefetchAhead = 4;

// Columns of the posing scratch, each a padded node count long.
enum : size_t {
    kKeyA = 0,                // key a of each blend: position, rotation
    kKeyB = kKeyA + 7,        // key b
    kFraction = kKeyB + 7,    // t
    kBlended = kFraction + 1, // key a to b by t
    kColumns = kBlended + 7,
};

// Scratch for one Run; nothing inside the posing loops calls back into it.
struct TPoseScratch {
    std::vector<float> columns;
    size_t stride = 0;
    // Per node: its key a, or null when not posed from keys; its blend lane or -1.
    std::vector<const float*> key;
    std::vector<int> lane;
    std::vector<std::array<TLane, 4>> global;

    float* Column(size_t c) { return columns.data() + c * stride; }
    void Size(size_t nodes) {
        stride = PaddedLanes(nodes);
        if (columns.size() < kColumns * stride) columns.resize(kColumns * stride);
        if (key.size() < nodes) {
            key.resize(nodes);
            lane.resize(nodes);
            global.resize(nodes);
        }
    }
};

TPoseScratch& Scratch(size_t nodes) {
    thread_local TPoseScratch scratch;
    scratch.Size(nodes);
    return scratch;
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
    TPoseScratch& scratch = Scratch(count);

    // Each node's keys and frame: a child starts from the frame its parent's
    // keys reduced. Key pairs to blend go into lanes.
    size_t blends = 0;
    for (size_t i = 0; i < count; ++i) {
        const TNode& node = nodes_[i];
        float f = i ? frames_[static_cast<size_t>(node.parent)] : frame;
        scratch.key[i] = nullptr;
        scratch.lane[i] = -1;
        const TSequence* s = keys[i];
        const int n = s ? s->CountFrames() : 0;
        if ((!i || (recursive && node.posed)) && n > 0) {
            const TKeyPair pair = KeyPair(*s, n, f);
            scratch.key[i] = pair.a;
            // t = 0 gives key a exactly: no blend.
            if (pair.t > 0) {
                for (size_t c = 0; c < 7; ++c) {
                    scratch.Column(kKeyA + c)[blends] = pair.a[c];
                    scratch.Column(kKeyB + c)[blends] = pair.b[c];
                }
                scratch.Column(kFraction)[blends] = pair.t;
                scratch.lane[i] = static_cast<int>(blends++);
            }
        }
        frames_[i] = f;
    }
    // Spare lanes blend two identity keys.
    for (size_t l = blends; l < PaddedLanes(blends); ++l) {
        for (size_t c = 0; c < 7; ++c)
            scratch.Column(kKeyA + c)[l] = scratch.Column(kKeyB + c)[l] = c == 6 ? 1.0f : 0.0f;
        scratch.Column(kFraction)[l] = 0.5f;
    }
    TKeyLanes keyLanes;
    for (size_t c = 0; c < 7; ++c) {
        keyLanes.a[c] = scratch.Column(kKeyA + c);
        keyLanes.b[c] = scratch.Column(kKeyB + c);
        keyLanes.out[c] = scratch.Column(kBlended + c);
    }
    keyLanes.t = scratch.Column(kFraction);
    BlendKeyLanes(keyLanes, PaddedLanes(blends));

    // Parent before child: the poses, global and skinning matrices.
    for (size_t i = 0; i < count; ++i) {
        const TNode& node = nodes_[i];
        // Entities lie apart in memory: ask for the fields a few nodes on
        // early, so their loads overlap instead of queueing.
        if (i + kPrefetchAhead < count) {
            const TEntity& ahead = *nodes_[i + kPrefetchAhead].entity;
            __builtin_prefetch(&ahead.position, 1);
            __builtin_prefetch(&ahead.mat.ix, 1);
            __builtin_prefetch(&ahead.mat.tw, 1);
        }
        TEntity& e = *node.entity;
        if (const float* key = scratch.key[i]) {
            const int lane = scratch.lane[i];
            TVec3 position;
            TQuat rotation;
            if (lane >= 0) {
                const size_t l = static_cast<size_t>(lane);
                position = {scratch.Column(kBlended)[l], scratch.Column(kBlended + 1)[l],
                            scratch.Column(kBlended + 2)[l]};
                rotation = {scratch.Column(kBlended + 3)[l], scratch.Column(kBlended + 4)[l],
                            scratch.Column(kBlended + 5)[l], scratch.Column(kBlended + 6)[l]};
            } else {
                position = {key[0], key[1], key[2]};
                rotation = {key[3], key[4], key[5], key[6]};
            }
            if (blend < 1) BlendFromCurrent(e, position, rotation, blend);
            e.position = position;
            e.quaternion = rotation;
        }
        if (!update) continue;

        TMat4 local;
        local.MakeTransRotScale(e.position, e.quaternion, e.scale);
        TLane* g = scratch.global[i].data();
        float* mat = e.mat.Pointer();
        if (i || e.parent) {
            TLane parent[4];
            if (i) {
                const TLane* p = scratch.global[static_cast<size_t>(node.parent)].data();
                for (size_t r = 0; r < 4; ++r)
                    parent[r] = p[r];
            } else {
                for (size_t r = 0; r < 4; ++r)
                    parent[r] = LoadLane(e.parent->mat.Pointer() + 4 * r);
            }
            AffineRows(parent, local.Pointer(), 4, g);
            // As AffineProduct: the w column of rows i, j, k stays.
            for (size_t r = 0; r < 3; ++r)
                g[r] = WithW(g[r], LoadLane(mat + 4 * r));
            g[3] = WithW(g[3], TLane{0, 0, 0, 1});
        } else {
            g[0] = TLane{local.ix, local.iy, local.iz, 0.0f};
            g[1] = TLane{local.jx, local.jy, local.jz, 0.0f};
            g[2] = TLane{local.kx, local.ky, local.kz, 0.0f};
            g[3] = TLane{local.tx, local.ty, local.tz, 1.0f};
        }
        for (size_t r = 0; r < 4; ++r)
            StoreLane(mat + 4 * r, g[r]);
        if (node.slot >= 0) {
            const size_t mi = static_cast<size_t>(node.mesh);
            TMesh& mesh = *meshes_[mi];
            if (node.slot >= mesh.bonecount) continue;
            if (!meshSlots_[mi]) meshSlots_[mi] = SkinSlots(mesh);
            // Global now times the inverse of global at load: loaded pose to current pose.
            float* skin = meshSlots_[mi] + static_cast<size_t>(node.slot) * 16;
            TLane rows[4];
            AffineRows(g, inverseBind_[i].Pointer(), 4, rows);
            for (size_t r = 0; r < 4; ++r)
                StoreLane(skin + 4 * r, WithW(rows[r], TLane{0, 0, 0, r == 3 ? 1.0f : 0.0f}));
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
