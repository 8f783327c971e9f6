#include "scene/octree.h"

#include "scene/camera.h"
#include "scene/segment.h"

#include <algorithm>
#include <bit>

namespace vantor {

std::unique_ptr<TOctreeNode> TOctreeNode::Create(float size, float minsize) {
    std::unique_ptr<TOctreeNode> node(new TOctreeNode());
    const float h = size / 2;
    node->aabb.x0 = node->aabb.y0 = node->aabb.z0 = -h;
    node->aabb.x1 = node->aabb.y1 = node->aabb.z1 = h;
    node->aabb.Update();
    node->center = node->aabb.Center();
    // The depth budget is log2(size / minsize) - 1, taken in integers so that
    // exact powers of two count exactly.
    const int cells = RoundToInt(std::clamp(size / minsize, 1.0f, 1e9f));
    node->iterations = static_cast<int>(std::bit_width(static_cast<unsigned>(cells))) - 2;
    if (node->BucketLevel() == 0) node->MakeBlock();
    return node;
}

TOctreeNode::~TOctreeNode() {
    entities.Clear();
}

TAABB TOctreeNode::OctantCube(int n) const {
    const int i = n >> 2 & 1, j = n >> 1 & 1, k = n & 1;
    TAABB b;
    b.x0 = aabb.x0 + i * aabb.w / 2, b.y0 = aabb.y0 + j * aabb.h / 2,
    b.z0 = aabb.z0 + k * aabb.d / 2;
    b.x1 = aabb.cx + i * aabb.w / 2, b.y1 = aabb.cy + j * aabb.h / 2,
    b.z1 = aabb.cz + k * aabb.d / 2;
    // As TAABB::Update, but for the radius.
    b.w = b.x1 - b.x0, b.h = b.y1 - b.y0, b.d = b.z1 - b.z0;
    b.cx = b.x0 + b.w * 0.5f, b.cy = b.y0 + b.h * 0.5f, b.cz = b.z0 + b.d * 0.5f;
    return b;
}

TAABB TOctreeNode::OctantBox(int i, int j, int k) const {
    TAABB b = OctantCube(i << 2 | j << 1 | k);
    return b.Update();
}

void TOctreeNode::MakeBlock() {
    block_ = std::make_unique<TOctreeMembers[]>(BucketDepth() == 2 ? 72 : 8);
}

TOctreeNode* TOctreeNode::CreateNode(int i, int j, int k) {
    std::unique_ptr<TOctreeNode>& slot = child[i][j][k];
    if (slot) return slot.get();
    const int n = i << 2 | j << 1 | k;
    // Below a bucket the members live in its block.
    TOctreeMembers* members = nullptr;
    if (block_)
        members = &block_[n];
    else if (parent && parent->block_)
        members = &parent->block_[8 + 8 * octant + n];
    slot.reset(new TOctreeNode(members));
    if (block_ && BucketDepth() == 2) slot->occupiedcopy_ = &blockoccupied_[n];
    slot->parent = this;
    slot->level = level + 1;
    slot->iterations = iterations;
    // At least one level of children is a leaf, whatever the world's size.
    slot->isleaf = slot->level + 1 >= std::max(iterations, 1);
    slot->innerlowfaces = innerlowfaces | i | j << 1 | k << 2;
    slot->octant = i << 2 | j << 1 | k;
    slot->aabb = OctantBox(i, j, k);
    slot->center = slot->aabb.Center();
    if (slot->level == slot->BucketLevel() && !slot->isleaf) slot->MakeBlock();
    return slot.get();
}

void TOctreeNode::Populate(int depth) {
    if (depth <= 0 || isleaf) return;
    for (int n = 0; n < 8; ++n)
        CreateNode(n >> 2 & 1, n >> 1 & 1, n & 1)->Populate(depth - 1);
}

bool TOctreeNode::Holds(const TAABB& box) const {
    // TAABB::Contains, inline: this runs for every moved entity.
    if (!(box.x0 >= aabb.x0 && box.x1 <= aabb.x1 && box.y0 >= aabb.y0 && box.y1 <= aabb.y1 &&
          box.z0 >= aabb.z0 && box.z1 <= aabb.z1))
        return false;
    // A flat box lying on a lower face that is some ancestor's centre plane
    // goes to the lower side there.
    return !((innerlowfaces & 1 && box.x1 <= aabb.x0) || (innerlowfaces & 2 && box.y1 <= aabb.y0) ||
             (innerlowfaces & 4 && box.z1 <= aabb.z0));
}

void TOctreeNode::AddToCounts(const TOctreeNode* stop, int range, int n) {
    for (TOctreeNode* node = this; node != stop; node = node->parent) {
        const bool held = node->totalentities > 0;
        node->countentities[range] += n;
        node->totalentities += n;
        if (node->parent && held != (node->totalentities > 0)) {
            TOctreeNode* p = node->parent;
            p->occupied ^= 1u << node->octant;
            if (p->occupiedcopy_) *p->occupiedcopy_ = static_cast<unsigned char>(p->occupied);
        }
    }
}

void TOctreeNode::Prefetch(int n) const {
    const char* c = reinterpret_cast<const char*>(child[n >> 2 & 1][n >> 1 & 1][n & 1].get());
    // Up to its cube and its own members.
    for (int l = 0; l < 4; ++l)
        __builtin_prefetch(c + 64 * l);
}

TOctreeNode* TOctreeNode::Occupied(int n) const {
    return occupied >> n & 1 ? child[n >> 2 & 1][n >> 1 & 1][n & 1].get() : nullptr;
}

void TOctreeNode::InsertEntity(TEntity* e) {
    const TAABB& box = e->recursiveaabb;
    TOctreeNode* const old = e->octreenode;
    // Starting from the entity's own node keeps a small move local: most
    // moved entities never leave their leaf.
    TOctreeNode* top = old ? old : this;
    while (top->parent && !top->Holds(box))
        top = top->parent;
    TOctreeNode* node = top;
    // A box inside a node lies in the octant on its side of each centre plane,
    // the lower one first when it touches the plane; one that straddles a
    // plane, or leaves the root cube, stays where it is.
    if (node->Holds(box)) {
        while (!node->isleaf) {
            const TVec3& c = node->center;
            const int i = box.x1 <= c.x ? 0 : box.x0 >= c.x ? 1 : -1;
            const int j = box.y1 <= c.y ? 0 : box.y0 >= c.y ? 1 : -1;
            const int k = box.z1 <= c.z ? 0 : box.z0 >= c.z ? 1 : -1;
            if (i < 0 || j < 0 || k < 0) break;
            node = node->CreateNode(i, j, k);
        }
    }
    const int range = e->viewdistance;
    if (node == old) {
        node->entities.At(e->octreeslot).SetBox(box);
        return;
    }
    // The nodes from top upward hold the entity before and after.
    const TOctreeNode* stop = old ? top->parent : nullptr;
    if (old) {
        old->entities.Remove(e);
        old->AddToCounts(stop, range, -1);
    }
    node->entities.Add(e, box, range);
    e->octreenode = node;
    node->AddToCounts(stop, range, 1);
}

void TOctreeNode::RemoveEntity(TEntity* e) {
    entities.Remove(e);
    e->octreenode = nullptr;
    DecrementEntityCount(e->viewdistance);
}

void TOctreeNode::IncrementEntityCount(int range) {
    AddToCounts(nullptr, range, 1);
}

void TOctreeNode::DecrementEntityCount(int range) {
    AddToCounts(nullptr, range, -1);
}

namespace {

// Bit n = i << 2 | j << 1 | k: octant (i, j, k) of cube meets box (touching
// counts). The octant bounds are worked out exactly as OctantBox makes them.
inline unsigned MeetingOctants(const TAABB& cube, const TAABB& box) {
    // Per axis, which halves meet the box: bit 0 the lower, bit 1 the upper.
    const auto side = [](float x0, float w, float c, float b0, float b1) {
        // & rather than &&: no branches to mispredict.
        return unsigned((x0 <= b1) & (c >= b0)) | unsigned((x0 + w / 2 <= b1) & (c + w / 2 >= b0))
                                                      << 1;
    };
    // The octants on the lower and upper half of x, y and z.
    static constexpr unsigned char kX[4] = {0, 0x0f, 0xf0, 0xff}, kY[4] = {0, 0x33, 0xcc, 0xff},
                                   kZ[4] = {0, 0x55, 0xaa, 0xff};
    return kX[side(cube.x0, cube.w, cube.cx, box.x0, box.x1)] &
           kY[side(cube.y0, cube.h, cube.cy, box.y0, box.y1)] &
           kZ[side(cube.z0, cube.d, cube.cz, box.z0, box.z1)];
}

void FetchMembers(const TOctreeMembers& m) {
    const char* c = reinterpret_cast<const char*>(&m);
    __builtin_prefetch(c);
    __builtin_prefetch(c + sizeof(TOctreeMembers) - 1);
}

void SearchMembers(TOctreeMembers& members, const TAABB& box, TOctreeNode::TBoxFn fn, void* data) {
    members.ForEach(
        [&](const TOctreeMember& m) {
            if (m.Meets(box)) fn(m.entity, data);
        },
        4);
}

} // namespace

void TOctreeNode::ForEachEntityInAABBDo(const TAABB& box, TBoxFn fn, void* data) {
    // Children are picked from this node's own cube and fetched ahead, so
    // their loads overlap with the work on this node's records.
    const unsigned octants = !isleaf && occupied ? occupied & MeetingOctants(aabb, box) : 0;
    for (unsigned bits = octants; bits; bits &= bits - 1) {
        const int n = std::countr_zero(bits);
        if (block_)
            FetchMembers(block_[n]);
        else
            Prefetch(n);
    }
    SearchMembers(entities, box, fn, data);
    if (block_) {
        SearchBlock(box, octants, fn, data);
        return;
    }
    for (unsigned bits = octants; bits; bits &= bits - 1) {
        const int n = std::countr_zero(bits);
        child[n >> 2 & 1][n >> 1 & 1][n & 1]->ForEachEntityInAABBDo(box, fn, data);
    }
}

void TOctreeNode::SearchBlock(const TAABB& box, unsigned octants, TBoxFn fn, void* data) {
    const bool deep = BucketDepth() == 2;
    for (unsigned bits = octants; bits; bits &= bits - 1) {
        const int n = std::countr_zero(bits);
        // The child's own members, then its children's, as a walk down the
        // nodes would find them.
        unsigned leaves = 0;
        if (deep && blockoccupied_[n]) {
            leaves = blockoccupied_[n] & MeetingOctants(OctantCube(n), box);
            for (unsigned l = leaves; l; l &= l - 1)
                FetchMembers(block_[8 + 8 * n + std::countr_zero(l)]);
        }
        SearchMembers(block_[n], box, fn, data);
        for (unsigned l = leaves; l; l &= l - 1)
            SearchMembers(block_[8 + 8 * n + std::countr_zero(l)], box, fn, data);
    }
}

int TOctreeNode::Raycast(const TVec3& p0, const TVec3& p1, TRayFn fn, void* data, float pad) {
    if (!entities.ForEach(
            [&](const TOctreeMember& m) { return m.entity->_hidden || fn(m.entity, data) != 0; }))
        return 0;
    if (isleaf) return 1;
    for (int n = 0; n < 8; ++n) {
        TOctreeNode* c = Occupied(n);
        if (c && Padded(c->aabb, pad).IntersectsRay(p0, p1) && !c->Raycast(p0, p1, fn, data, pad))
            return 0;
    }
    return 1;
}

bool TOctreeNode::DetermineVisibleRanges(const TCamera& camera, const TVec3& viewer) {
    const float d = aabb.DistanceToPoint(viewer, 0);
    const bool everything = camera.projMode == 2 && !camera.islight;
    bool worth = false;
    for (int r = 0; r < 4; ++r) {
        ranges[r] = 1;
        if ((everything || camera.cullrange[r] + aabb.radius > d) && countentities[r] > 0)
            worth = true;
    }
    return worth;
}

void TOctreeNode::ForEachVisibleEntityDo(TCamera* camera, TVisibleFn fn, void* data, int test) {
    const TVec3 viewer = camera->islight ? camera->LODPosition : camera->GetPosition(1);
    VisitVisible(camera, viewer, fn, data, test);
}

void TOctreeNode::VisitVisible(TCamera* camera, const TVec3& viewer, TVisibleFn fn, void* data,
                               int test) {
    entities.ForEach(
        [&](const TOctreeMember& m) {
            if (!m.entity->Hidden() && !m.entity->Culled(camera)) fn(m.entity, camera, data);
        },
        4);
    if (isleaf) return;
    for (int n = 0; n < 8; ++n) {
        TOctreeNode* c = Occupied(n);
        if (!c || !c->DetermineVisibleRanges(*camera, viewer)) continue;
        int childTest = test;
        if (test) {
            if (camera->CullsAABB(c->aabb)) continue;
            if (camera->FrustumContainsAABB(c->aabb)) childTest = 0;
        }
        c->VisitVisible(camera, viewer, fn, data, childTest);
    }
}

} // namespace vantor
