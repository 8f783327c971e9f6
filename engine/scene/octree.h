#pragma once
// The world's octree of root entities, stored by their recursive boxes in
// one record array per node. Nodes are made when an entity first
// reaches them.

#include "math/aabb.h"
#include "scene/entity.h"
#include "scene/octree_members.h"

#include <algorithm>
#include <memory>

namespace vantor {

class TCamera;

// Cache-line aligned, so that the lines a search reads sit at known offsets.
class alignas(64) TOctreeNode {
  public:
    using TBoxFn = void (*)(TEntity* entity, void* data);
    // Returns 0 to stop the search.
    using TRayFn = int (*)(TEntity* entity, void* data);
    using TVisibleFn = void (*)(TEntity* entity, TCamera* camera, void* data);

    // A root: the cube from -size/2 to size/2, with leaves no smaller than
    // about minsize.
    static std::unique_ptr<TOctreeNode> Create(float size, float minsize);
    ~TOctreeNode();
    TOctreeNode(const TOctreeNode&) = delete;
    TOctreeNode& operator=(const TOctreeNode&) = delete;

    TOctreeNode* CreateNode(int i, int j, int k);
    void Populate(int depth);
    // Called on the root. An entity already in the tree is re-placed from its
    // own node: up while its box no longer belongs there, then down; when it
    // stays, only its record's box is rewritten.
    void InsertEntity(TEntity* entity);
    // Fetches the lines InsertEntity reads when it re-places a member of
    // this node; then, once those have arrived, where its members are kept
    // (the first records are kept there too).
    void PrefetchForMove() const {
        for (int l = 0; l < 3; ++l)
            __builtin_prefetch(reinterpret_cast<const char*>(this) + 64 * l);
    }
    void PrefetchMembers() const {
        __builtin_prefetch(&entities);
        __builtin_prefetch(reinterpret_cast<const char*>(&entities + 1) - 1);
    }
    // Takes a member out of this node, its own.
    void RemoveEntity(TEntity* entity);
    void IncrementEntityCount(int range);
    void DecrementEntityCount(int range);

    // Entities of ranges 0 to 3 whose recursive box meets box (touching counts).
    void ForEachEntityInAABBDo(const TAABB& box, TBoxFn fn, void* data);
    // Entities of every range not hidden by Hide, in nodes the line through p0
    // and p1 meets (node boxes widened by pad); 0 as soon as fn returns 0,
    // else 1. The points are read again at every node, so fn may move them.
    int Raycast(const TVec3& p0, const TVec3& p1, TRayFn fn, void* data, float pad = 0);
    // Entities of ranges 0 to 3 that the camera may see; test enables the frustum test.
    void ForEachVisibleEntityDo(TCamera* camera, TVisibleFn fn, void* data, int test = 1);
    bool DetermineVisibleRanges(const TCamera& camera, const TVec3& viewer);

    // A search reads the first three lines: the occupied octants, where the
    // members are, the child pointers and the cube, fetched ahead by the
    // parent; then the members.
    // Bit n = i << 2 | j << 1 | k: octant (i, j, k) exists and holds entities,
    // so that a search reads no child it will not enter.
    unsigned occupied = 0;
    int isleaf = 0;
    // One array for every view range, in range order: the node's own, or,
    // below a bucket, its slot in the bucket's block.
    TOctreeMembers& entities;

  private:
    // Buckets, the nodes two levels above the leaves, keep the members of
    // every node below them in one block: the eight children's first, then
    // the grandchildren's, eight per child. A search reaching a bucket
    // reads that block and no node below it.
    std::unique_ptr<TOctreeMembers[]> block_;
    // In a bucket: the occupied bits of each child, as the child keeps them.
    unsigned char blockoccupied_[8] = {};

  public:
    std::unique_ptr<TOctreeNode> child[2][2][2];
    TAABB aabb;
    // Then what a move reads besides the cube.
    TOctreeNode* parent = nullptr;

  private:
    // Bit per axis: the lower face is a centre plane of some ancestor.
    int innerlowfaces = 0;
    // This node's bit in parent->occupied.
    int octant = 0;
    TOctreeMembers own_;
    // In a bucket's child: its entry in blockoccupied_.
    unsigned char* occupiedcopy_ = nullptr;

  public:
    int totalentities = 0;
    int countentities[kViewRanges] = {};
    TVec3 center;
    int iterations = 0;
    int level = 0;
    float maxviewdistance = 0;
    int ranges[kViewRanges] = {1, 1, 1, 1, 1};

  private:
    explicit TOctreeNode(TOctreeMembers* members = nullptr) : entities(members ? *members : own_) {}
    // Levels of the leaves and the buckets, and how far below a bucket the
    // leaves are (1 or 2).
    int LeafLevel() const { return std::max(iterations - 1, 1); }
    int BucketLevel() const { return std::max(0, LeafLevel() - 2); }
    int BucketDepth() const { return LeafLevel() - BucketLevel(); }
    void MakeBlock();
    // The members of the bucket's block below the given octants that meet box.
    void SearchBlock(const TAABB& box, unsigned octants, TBoxFn fn, void* data);
    // Whether a descent from the root would end in this node's subtree.
    bool Holds(const TAABB& box) const;
    // Fetches the lines of octant n that a search will read.
    void Prefetch(int n) const;
    // Octant n when it holds entities, else null.
    TOctreeNode* Occupied(int n) const;
    // Adds n to the counts of this node and its ancestors below stop.
    void AddToCounts(const TOctreeNode* stop, int range, int n);
    // The cube of octant (i, j, k).
    TAABB OctantBox(int i, int j, int k) const;
    // The same cube's bounds, size and centre, for octant n = i << 2 | j << 1 | k.
    TAABB OctantCube(int n) const;
    void VisitVisible(TCamera* camera, const TVec3& viewer, TVisibleFn fn, void* data, int test);
};

} // namespace vantor
