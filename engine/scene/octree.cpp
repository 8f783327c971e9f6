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
    for (TList<TEntity>& list : entities)
        while (TLink<TEntity>* l = list.First()) {
            TEntity* e = l->Value();
            l->Unlink();
            e->octreenode = nullptr;
        }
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
    if (!aabb.Contains(box)) return false;
    // A flat box lying on a lower face that is some ancestor's centre plane
    // goes to the lower side there.
    return !((innerlowfaces & 1 && box.x1 <= aabb.x0) || (innerlowfaces & 2 && box.y1 <= aabb.y0) ||
             (innerlowfaces & 4 && box.z1 <= aabb.z0));
}

namespace {

// Adds n to the counts of from and its ancestors below stop.
void AddToCounts(TOctreeNode* from, const TOctreeNode* stop, int range, int n) {
    for (TOctreeNode* node = from; node != stop; node = node->parent) {
        node->countentities[range] += n;
        node->totalentities += n;
    }
}

} // namespace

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
    if (node == old) return;
    const int range = e->viewdistance;
    // The nodes from top upward hold the entity before and after.
    const TOctreeNode* stop = old ? top->parent : nullptr;
    if (old) AddToCounts(old, stop, range, -1);
    node->entities[range].AddLast(e->octreenodelink, e);
    e->octreenode = node;
    AddToCounts(node, stop, range, 1);
}

void TOctreeNode::IncrementEntityCount(int range) {
    AddToCounts(this, nullptr, range, 1);
}

void TOctreeNode::DecrementEntityCount(int range) {
    AddToCounts(this, nullptr, range, -1);
}

void TOctreeNode::ForEachEntityInAABBDo(const TAABB& box, TBoxFn fn, void* data) {
    for (int r = 0; r < 4; ++r)
        entities[r].ForEach([&](TEntity* e) {
            if (e->recursiveaabb.IntersectsAABB(box)) fn(e, data);
        });
    if (isleaf) return;
    for (int n = 0; n < 8; ++n) {
        TOctreeNode* c = child[n >> 2 & 1][n >> 1 & 1][n & 1].get();
        if (c && c->totalentities > 0 && c->aabb.IntersectsAABB(box))
            c->ForEachEntityInAABBDo(box, fn, data);
    }
}

int TOctreeNode::Raycast(const TVec3& p0, const TVec3& p1, TRayFn fn, void* data, float pad) {
    for (TList<TEntity>& list : entities) {
        int go = 1;
        list.ForEach([&](TEntity* e) {
            if (go && !e->_hidden) go = fn(e, data);
        });
        if (!go) return 0;
    }
    if (isleaf) return 1;
    for (int n = 0; n < 8; ++n) {
        TOctreeNode* c = child[n >> 2 & 1][n >> 1 & 1][n & 1].get();
        if (c && c->totalentities > 0 && Padded(c->aabb, pad).IntersectsRay(p0, p1) &&
            !c->Raycast(p0, p1, fn, data, pad))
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
    for (int r = 0; r < 4; ++r)
        entities[r].ForEach([&](TEntity* e) {
            if (!e->Hidden() && !e->Culled(camera)) fn(e, camera, data);
        });
    if (isleaf) return;
    for (int n = 0; n < 8; ++n) {
        TOctreeNode* c = child[n >> 2 & 1][n >> 1 & 1][n & 1].get();
        if (!c || c->totalentities == 0 || !c->DetermineVisibleRanges(*camera, viewer)) continue;
        int childTest = test;
        if (test) {
            if (camera->CullsAABB(c->aabb)) continue;
            if (camera->FrustumContainsAABB(c->aabb)) childTest = 0;
        }
        c->VisitVisible(camera, viewer, fn, data, childTest);
    }
}

} // namespace vantor
