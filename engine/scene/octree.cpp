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
    return node;
}

TOctreeNode::~TOctreeNode() {
    entities.Clear();
}

TAABB TOctreeNode::OctantBox(int i, int j, int k) const {
    TAABB b;
    b.x0 = aabb.x0 + i * aabb.w / 2, b.y0 = aabb.y0 + j * aabb.h / 2,
    b.z0 = aabb.z0 + k * aabb.d / 2;
    b.x1 = aabb.cx + i * aabb.w / 2, b.y1 = aabb.cy + j * aabb.h / 2,
    b.z1 = aabb.cz + k * aabb.d / 2;
    return b.Update();
}

TOctreeNode* TOctreeNode::CreateNode(int i, int j, int k) {
    std::unique_ptr<TOctreeNode>& slot = child[i][j][k];
    if (slot) return slot.get();
    slot.reset(new TOctreeNode());
    slot->parent = this;
    slot->level = level + 1;
    slot->iterations = iterations;
    // At least one level of children is a leaf, whatever the world's size.
    slot->isleaf = slot->level + 1 >= std::max(iterations, 1);
    slot->innerlowfaces = innerlowfaces | i | j << 1 | k << 2;
    slot->octant = i << 2 | j << 1 | k;
    slot->aabb = OctantBox(i, j, k);
    slot->center = slot->aabb.Center();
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
        if (node->parent && held != (node->totalentities > 0))
            node->parent->occupied ^= 1u << node->octant;
    }
}

void TOctreeNode::Prefetch(int n) const {
    const char* c = reinterpret_cast<const char*>(child[n >> 2 & 1][n >> 1 & 1][n & 1].get());
    // A leaf is read up to its records, any other node up to its cube.
    const int lines = level + 2 >= std::max(iterations, 1) ? 2 : 4;
    for (int l = 0; l < lines; ++l)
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

void TOctreeNode::ForEachEntityInAABBDo(const TAABB& box, TBoxFn fn, void* data) {
    // Children first picked from this node's own cube and fetched ahead, so
    // their loads overlap with the work on this node's records.
    TOctreeNode* next[8];
    int count = 0;
    if (!isleaf && occupied) {
        // The octant bounds exactly as OctantBox makes them.
        const float lo[3][2] = {{aabb.x0, aabb.x0 + aabb.w / 2},
                                {aabb.y0, aabb.y0 + aabb.h / 2},
                                {aabb.z0, aabb.z0 + aabb.d / 2}};
        const float hi[3][2] = {{aabb.cx, aabb.cx + aabb.w / 2},
                                {aabb.cy, aabb.cy + aabb.h / 2},
                                {aabb.cz, aabb.cz + aabb.d / 2}};
        // Which halves meet the box, per axis (touching counts).
        unsigned side[3];
        const float b0[3] = {box.x0, box.y0, box.z0}, b1[3] = {box.x1, box.y1, box.z1};
        for (int a = 0; a < 3; ++a)
            side[a] = unsigned(lo[a][0] <= b1[a] && hi[a][0] >= b0[a]) |
                      unsigned(lo[a][1] <= b1[a] && hi[a][1] >= b0[a]) << 1;
        for (unsigned bits = occupied; bits; bits &= bits - 1) {
            const int n = std::countr_zero(bits);
            if (side[0] >> (n >> 2 & 1) & side[1] >> (n >> 1 & 1) & side[2] >> (n & 1) & 1) {
                next[count++] = child[n >> 2 & 1][n >> 1 & 1][n & 1].get();
                Prefetch(n);
            }
        }
    }
    entities.ForEach(
        [&](const TOctreeMember& m) {
            if (m.Meets(box)) fn(m.entity, data);
        },
        4);
    for (int n = 0; n < count; ++n)
        next[n]->ForEachEntityInAABBDo(box, fn, data);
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
