/*
 * Builds and maintains the vegetation quadtree. Create makes a fixed-depth tree centred on the
 * origin, and Populate splits each node into four down to the leaves. Instances enter through
 * TQuadTree::AddInstance, which filters out bad input and descends through ChildAt to a leaf.
 * Nodes keep per-layer instance counts and totals that are updated up the parent chain. They also
 * keep a box and per-pass view distances that are marked stale upward and recomputed on demand.
 * Bulk loading and the shadow mode are process-wide settings held in function-local statics.
 */
#include "vegetation/quadtree.h"

#include "scene/world_api.h"

#include <algorithm>
#include <cmath>

namespace vantor {

namespace {

// Deeper trees would only come from sizes no terrain has.
constexpr int kMaxLevels = 8;

// For example, size 2048 and cellsize 128 give 16 cells, and log2(16) - 1 = 3, so leaves sit four
// splits below the root and are 128 units wide. Fewer than one cell, or a non-finite ratio,
// returns -1, which puts leaves directly under the root. The result is capped at kMaxLevels.
int InnerLevels(float size, float cellsize) {
    const float cells = size / cellsize;
    if (!std::isfinite(cells) || cells < 1) return -1;
    // Half a cell rounds up.
    const float rounded = std::floor(cells + 0.5f);
    return std::min(kMaxLevels, static_cast<int>(std::log2(rounded) - 1));
}

} // namespace

// A function-local static, so every caller shares one flag, which starts at 0.
int& VegetationBulkLoading() {
    static int flag = 0;
    return flag;
}

int& VegetationShadowMode() {
    static int mode = 0;
    return mode;
}

// castshadows 0 is admitted in no mode.
bool ShadowModeAdmits(int castshadows) {
    switch (VegetationShadowMode()) {
    case 0:
        return castshadows == 2;
    case 1:
        return castshadows == 1 || castshadows == 2;
    default:
        return false;
    }
}

// root.tree is set before Populate because Populate increments tree->levels. The world stored is
// whichever one is current when the tree is created.
std::unique_ptr<TQuadTree> TQuadTree::Create(TTerrain* terrain, float size, float cellsize) {
    auto tree = std::make_unique<TQuadTree>();
    tree->terrain = terrain;
    tree->world = CurrentWorld();
    for (int i = 0; i < kLayers; ++i)
        tree->layer[i].index = i;
    tree->root = std::make_unique<TQuadTreeNode>();
    TQuadTreeNode& root = *tree->root;
    root.tree = tree.get();
    root.x0 = root.z0 = -size / 2;
    root.x1 = root.z1 = size / 2;
    root.Populate(InnerLevels(size, cellsize));
    return tree;
}

void TQuadTreeNode::Populate(int levels) {
    // tree->levels counts Populate calls, not depth. With 3 inner levels the calls number 1 + 4 +
    // 16 + 64 = 85, and each inner node's level is its place in that order. Leaves never call
    // Populate, so their level stays 0.
    level = ++tree->levels;
    for (int i = 0; i < 4; ++i) {
        std::unique_ptr<TQuadTreeNode> c;
        if (levels > 0)
            c = std::make_unique<TQuadTreeNode>();
        else
            c = std::make_unique<TQuadTreeLeaf>();
        c->tree = tree;
        c->parent = this;
        // Bit 0 of i picks the half with larger x and bit 1 the half with larger z, the same
        // mapping ChildAt uses. A point exactly on cx or cz goes to the lower half.
        c->x0 = i & 1 ? cx : x0;
        c->x1 = i & 1 ? x1 : cx;
        c->z0 = i & 2 ? cz : z0;
        c->z1 = i & 2 ? z1 : cz;
        c->cx = (c->x0 + c->x1) / 2;
        c->cz = (c->z0 + c->z1) / 2;
        child[i] = std::move(c);
    }
    if (levels > 0)
        for (auto& c : child)
            c->Populate(levels - 1);
}

void TQuadTreeNode::AddInstance(const TMat4& matrix, int layer, float mindistance) {
    ChildAt(matrix.tx, matrix.tz).AddInstance(matrix, layer, mindistance);
}

// Walks from this node up to the root, so every ancestor's counts include the instance.
void TQuadTreeNode::IncrementInstanceCounter(int layer) {
    for (TQuadTreeNode* n = this; n; n = n->parent) {
        ++n->totalinstances;
        ++n->instancecount[layer];
    }
}

void TQuadTreeNode::DecrementInstanceCounter(int layer) {
    for (TQuadTreeNode* n = this; n; n = n->parent) {
        --n->totalinstances;
        --n->instancecount[layer];
        // An emptied node's box is marked fresh because UpdateAABB skips empty children and never
        // reads it.
        if (n->totalinstances == 0) n->aabbinvalid = 0;
    }
}

// Children are cleared first (leaves override this). Then this node's count for the layer is
// removed from its total, which keeps the totals equal to the sum of the per-layer counts.
void TQuadTreeNode::FreeInstances(int layer) {
    for (auto& c : child)
        c->FreeInstances(layer);
    totalinstances -= instancecount[layer];
    instancecount[layer] = 0;
    InvalidateAABB();
}

void TQuadTreeNode::ClipInstances() {
    for (auto& c : child)
        c->ClipInstances();
}

void TQuadTreeNode::FreeBillboards(int layer) {
    for (auto& c : child)
        c->FreeBillboards(layer);
}

void TQuadTreeNode::InvalidateAABB() {
    // Stops at the first ancestor already marked 1, since its own ancestors were marked when it
    // was. Empty nodes get 0 because they need no box.
    for (TQuadTreeNode* n = this; n && n->aabbinvalid != 1; n = n->parent)
        n->aabbinvalid = n->totalinstances > 0 ? 1 : 0;
}

void TQuadTreeNode::InvalidateAABBDown(int layer) {
    aabbinvalid = 1;
    if (!IsLeaf())
        for (auto& c : child)
            c->InvalidateAABBDown(layer);
}

// Stale children are recomputed before being merged. The first non-empty child's box is copied and
// the others are added to it.
void TQuadTreeNode::UpdateAABB(int layer) {
    bool first = true;
    for (auto& c : child) {
        if (c->totalinstances == 0) continue;
        if (c->aabbinvalid) c->UpdateAABB(layer);
        if (first)
            aabb = c->aabb;
        else
            aabb.Add(c->aabb);
        first = false;
    }
    aabb.Update();
    aabbinvalid = 0;
}

// Pass 0 takes the largest viewrange among the layers present. Pass 1 considers only admitted
// shadow layers, using lodcount × lodDistance for billboarded ones; for example, 3 levels × 50
// gives 150. The result is cached until invalidated and returned truncated to int.
int TQuadTreeNode::GetViewDistance(int pass) {
    if (viewdistanceinvalidated[pass]) {
        viewdistanceinvalidated[pass] = 0;
        float d = 0;
        for (int l = 0; l < kLayers; ++l) {
            if (instancecount[l] == 0) continue;
            const TVegetationLayer& layer = tree->layer[l];
            if (pass == 0) {
                d = std::max(d, layer.viewrange);
            } else if (layer.castshadows != 0 && ShadowModeAdmits(layer.castshadows)) {
                d = std::max(d, layer.usebillboards ? layer.lodcount * layer.lodDistance
                                                    : layer.viewrange);
            }
        }
        viewdistance[pass] = d;
    }
    return static_cast<int>(viewdistance[pass]);
}

void TQuadTreeNode::InvalidateViewDistance() {
    for (TQuadTreeNode* n = this; n; n = n->parent) {
        // Stops where both flags are already set, because a stale node's ancestors are already
        // stale.
        if (n->viewdistanceinvalidated[0] && n->viewdistanceinvalidated[1]) return;
        n->viewdistanceinvalidated = {1, 1};
    }
}

void TQuadTreeNode::SetLayerViewDistance(int layer, float distance) {
    // Nodes without the layer keep their cache. The new distance itself is stored by TQuadTree.
    if (instancecount[layer] == 0) return;
    viewdistanceinvalidated = {1, 1};
    if (!IsLeaf())
        for (auto& c : child)
            c->SetLayerViewDistance(layer, distance);
}

// Ordinary cameras see every node. Light cameras see only nodes that hold instances of a layer the
// shadow mode admits.
bool TQuadTreeNode::IsVisibleToCamera(bool lightcamera) const {
    if (!lightcamera) return true;
    for (int l = 0; l < kLayers; ++l)
        if (instancecount[l] && ShadowModeAdmits(tree->layer[l].castshadows)) return true;
    return false;
}

void TQuadTree::AddInstance(const TMat4& matrix, int l, float mindistance) {
    if (!ValidLayer(l) || !root) return;
    const float* f = matrix.Pointer();
    // Any NaN or infinite element among the 16 floats drops the instance before it reaches a leaf.
    if (!std::all_of(f, f + 16, [](float v) { return std::isfinite(v); })) return;
    root->AddInstance(matrix, l, mindistance);
}

void TQuadTree::SetLayerViewDistance(int l, float distance) {
    if (!ValidLayer(l)) return;
    layer[l].viewrange = distance;
    root->SetLayerViewDistance(l, distance);
}

void TQuadTree::DeleteLayer(int l) {
    // lodcount 0 marks an empty layer, so deleting it a second time does nothing.
    if (!ValidLayer(l) || layer[l].lodcount == 0) return;
    root->FreeInstances(l);
    layer[l].lodcount = 0;
    layer[l].FreeBody();
}

int TQuadTree::InstanceCount(int l) const {
    // The root's count covers the whole tree because the counters are propagated up to it.
    return ValidLayer(l) && root ? root->instancecount[l] : 0;
}

} // namespace vantor
