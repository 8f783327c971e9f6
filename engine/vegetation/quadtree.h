#pragma once
// Vegetation: a terrain's fixed quadtree whose leaves hold, per layer, the
// placement matrices of plain instances in flat float arrays (no entities),
// with each instance's world centre and radius beside them.

#include "assets/texture.h"
#include "geometry/surface.h"
#include "math/aabb.h"
#include "math/mat4.h"
#include "math/vec3.h"
#include "physics/body.h"
#include "physics/physics_shape.h"
#include "physics/shape.h"
#include "render/batch.h"
#include "vegetation/billboard.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantor {

class TCamera;
class TEntity;
class TSolid;
class TTerrain;
class TWorld;
struct TPickQuery;

// The surfaces of one level of detail of a layer's model, shared with it.
struct TVegetationObject {
    std::vector<Ref<TSurface>> surface;
};
class TQuadTree;
class TQuadTreeLeaf;

struct TVegetationLayer {
    // Static, over `scene`; only while collisiontype is not 0.
    Ref<TBody> body;
    // The model's shape: one copy of it per instance in `scene`.
    Ref<TShape> shape;
    int collisiontype = 0;
    // The local box of the model's last level of detail.
    TAABB aabb;
    float lodDistance = 50;
    // One entry per level of detail with surfaces, in level order.
    std::vector<TVegetationObject> vegetationobject;
    // 0: the layer is empty.
    int lodcount = 0;
    float radius = 0;
    // 0 never in shadow passes; 1 and 2 as the shadow mode admits.
    int castshadows = 1;
    float density = 8;
    float viewrange = 100;
    float randomscale = 0;
    float randomtilt = 0;
    int aligntoterrain = 0;
    int index = 0;
    int randomrotation = 1;
    float minslope = 0, maxslope = 90;
    float minheight = 0, maxheight = 1000;
    // 1: instances beyond the last level of detail are drawn as billboards.
    int usebillboards = 0;
    // [0] colour atlas (alpha = coverage), [1] normal atlas; loaded or
    // generated at the first ordinary pass that meets the layer.
    std::array<Ref<TTexture>, 2> billboardtexture;
    // The leaf billboards queued by the current pass.
    std::vector<Ref<TBillboard>> billboarddrawqueue;
    int billboarddrawqueuecount = 0;
    // One per level of detail, filled by a camera's tree walk and emptied
    // when that pass draws them (lodcount <= 8).
    std::array<std::unique_ptr<TBatch>, 8> batch;
    // Every instance's copy of `shape`.
    Ref<TShape> scene;
    std::string path;

    void FreeBody();
};

// Called for each instance a query reaches; returning 0 ends the walk of
// that leaf.
using TInstanceCallback = std::function<int(const TMat4& matrix, int layer, int index)>;
using TLeafCallback = std::function<void(TQuadTreeLeaf& leaf)>;

class TQuadTreeNode {
  public:
    static constexpr int kLayers = 32;

    virtual ~TQuadTreeNode() = default;
    virtual bool IsLeaf() const { return false; }

    // Splits into four; their children are leaves when levels <= 0.
    void Populate(int levels);
    virtual void AddInstance(const TMat4& matrix, int layer, float mindistance);
    void IncrementInstanceCounter(int layer);
    void DecrementInstanceCounter(int layer);
    virtual void FreeInstances(int layer);
    virtual void ClipInstances();
    virtual void FreeBillboards(int layer);
    // Remakes the copies of the layer's shape for the instances; unless
    // forced, only in leaves whose instances changed.
    virtual void RebuildCollision(int layer, int force);

    void InvalidateAABB();
    void InvalidateAABBDown(int layer);
    virtual void UpdateAABB(int layer);

    // 0 ordinary cameras, 1 light cameras; 0 means no distance limit.
    int GetViewDistance(int pass);
    void InvalidateViewDistance();
    void SetLayerViewDistance(int layer, float distance);
    bool IsVisibleToCamera(bool lightcamera) const;

    virtual void ForEachLeafDo(const TLeafCallback& callback);
    virtual void ForEachLeafInAABBDo(const TAABB& box, const TLeafCallback& callback);
    // layerPlusOne 0: every layer.
    virtual void ForEachInstanceInAABBDo(const TAABB& box, const TInstanceCallback& callback,
                                         int layerPlusOne);
    virtual void ForEachInstanceOnLineDo(const TVec3& p0, const TVec3& p1,
                                         const TInstanceCallback& callback, int layerPlusOne);
    virtual void ForEachInstanceInSolidDo(const TSolid& solid, const TInstanceCallback& callback,
                                          int layerPlusOne);
    // Part of a segment pick: the instances' first level of detail's
    // triangles, hits recorded for `entity` (the terrain). True on a hit
    // that ends a first-hit pick.
    virtual bool Pick(TPickQuery& query, TEntity* entity);
    // The leaf whose square takes the point by the same rule as AddInstance.
    virtual TQuadTreeLeaf* FindLeafAtPoint(const TVec3& point);
    // Adds what the camera sees to the layers' batches; cull 0 when the
    // frustum holds the whole node.
    virtual void Draw(TCamera& camera, int cull);
    // The node's box as green lines.
    void Debug();

    TQuadTree* tree = nullptr;
    float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    float cx = 0, cz = 0;
    TAABB aabb;
    std::array<std::unique_ptr<TQuadTreeNode>, 4> child;
    TQuadTreeNode* parent = nullptr;
    int aabbinvalid = 0;
    std::array<int, kLayers> instancecount{};
    int totalinstances = 0;
    std::array<float, 2> viewdistance{};
    std::array<int, 2> viewdistanceinvalidated{1, 1};
    int level = 0;

  protected:
    // Whether a child holds instances of the layer (any layer for 0).
    bool Holds(int layerPlusOne) const {
        return layerPlusOne == 0 ? totalinstances > 0 : instancecount[layerPlusOne - 1] > 0;
    }
    TQuadTreeNode& ChildAt(float x, float z) const {
        return *child[(x > cx ? 1 : 0) + (z > cz ? 2 : 0)];
    }
};

class TQuadTreeLeaf : public TQuadTreeNode {
  public:
    bool IsLeaf() const override { return true; }
    void AddInstance(const TMat4& matrix, int layer, float mindistance) override;
    void FreeInstance(int layer, int i);
    void FreeInstances(int layer) override;
    void ClipInstances() override;
    void FreeBillboards(int layer) override;
    void RebuildCollision(int layer, int force) override;
    void UpdateAABB(int layer) override;
    void AlignInstancesToTerrain();
    // The lengths of the matrix's first three rows.
    TVec3 GetInstanceScale(int layer, int i) const;
    TMat4 InstanceMatrix(int layer, int i) const;
    TVec3 InstanceCenter(int layer, int i) const;

    void ForEachLeafDo(const TLeafCallback& callback) override;
    void ForEachLeafInAABBDo(const TAABB& box, const TLeafCallback& callback) override;
    void ForEachInstanceInAABBDo(const TAABB& box, const TInstanceCallback& callback,
                                 int layerPlusOne) override;
    void ForEachInstanceOnLineDo(const TVec3& p0, const TVec3& p1,
                                 const TInstanceCallback& callback, int layerPlusOne) override;
    void ForEachInstanceInSolidDo(const TSolid& solid, const TInstanceCallback& callback,
                                  int layerPlusOne) override;
    TQuadTreeLeaf* FindLeafAtPoint(const TVec3&) override { return this; }
    bool Pick(TPickQuery& query, TEntity* entity) override;
    void Draw(TCamera& camera, int cull) override;
    // The layer's quads (layers with usebillboards only).
    void BuildBillboard(int layer);

    // Per layer: 16 floats per instance, 3 per centre, 1 per radius; the
    // arrays may hold spare room past the count.
    std::array<std::vector<float>, kLayers> instancematrix;
    std::array<std::vector<float>, kLayers> instancecenter;
    std::array<std::vector<float>, kLayers> instanceradius;
    // One copy in the layer's scene per instance, or empty without collision.
    std::array<std::vector<TPhysicsShape::TProxy>, kLayers> instanceproxy;
    // A quad per instance of the layer; null until a pass needs it.
    std::array<Ref<TBillboard>, kLayers> billboardsurface;
    std::array<TVec3, kLayers> billboardcenter{};
    int collisioninvalidated = 1;

  private:
    void DestroyProxies(int layer);
    // Queues the layer's billboard surface when it reaches past the meshes.
    void QueueBillboard(int layer, const TVec3& viewer);
    // Calls back the layer's instances whose sphere passes the test.
    template <class Test>
    void ForEachInstance(int layerPlusOne, const TInstanceCallback& callback, const Test& test);
};

// One tree's part of the vegetation statistics of the render `renderticks`.
struct TVegetationStatistics {
    int renderticks = -1;
    int instancesdrawn = 0;
    int drawcalls = 0;
    // Leaf billboard surfaces drawn (one call each) and the quads they hold.
    int billboardsdrawn = 0;
    int billboardquads = 0;
};

class TQuadTree {
  public:
    static constexpr int kLayers = TQuadTreeNode::kLayers;

    // The terrain makes its tree with size = 2 × its resolution and
    // cellsize 128: leaves of 128 × 128 units.
    static std::unique_ptr<TQuadTree> Create(TTerrain* terrain, float size, float cellsize);
    // Frees the layers' bodies.
    ~TQuadTree();

    // Non-finite matrices and layers outside 0 ... 31 are ignored.
    void AddInstance(const TMat4& matrix, int layer, float mindistance);
    void SetLayerViewDistance(int layer, float distance);
    void DeleteLayer(int layer);
    // 0 removes the layer's copies and body; otherwise every instance gets
    // its copy and the layer one static body of this type.
    void SetCollisionType(int layer, int type);
    void RebuildBody(int layer);
    // Brings stale boxes up to date, then walks.
    void ForEachInstanceInAABB(const TAABB& box, const TInstanceCallback& callback,
                               int layerPlusOne = 0);
    void ForEachInstanceOnLine(const TVec3& p0, const TVec3& p1, const TInstanceCallback& callback,
                               int layerPlusOne = 0);
    void ForEachInstanceInSolid(const TSolid& solid, const TInstanceCallback& callback,
                                int layerPlusOne = 0);
    // The camera's walk: fills the layers' batches.
    void Draw(TCamera& camera);
    int InstanceCount(int layer) const;
    // Every instance of the layer, leaf by leaf.
    std::vector<TMat4> Instances(int layer);

    std::array<TVegetationLayer, kLayers> layer;
    std::unique_ptr<TQuadTreeNode> root;
    TWorld* world = nullptr;
    int levels = 0;
    TTerrain* terrain = nullptr;
    TVegetationStatistics stats;

    static bool ValidLayer(int l) { return l >= 0 && l < kLayers; }
};

// The cube around an instance's sphere: what boxes, lines and picks test.
inline TAABB SphereCube(const TVec3& c, float r) {
    TAABB box;
    box.x0 = c.x - r, box.y0 = c.y - r, box.z0 = c.z - r;
    box.x1 = c.x + r, box.y1 = c.y + r, box.z1 = c.z + r;
    return box;
}

// Raised while an instance file is fed in: the leaf arrays grow
// geometrically and ClipInstances trims them afterwards.
int& VegetationBulkLoading();
// 0: only layers with castshadows 2 reach shadow passes; 1: castshadows 1
// and 2; anything else: none.
int& VegetationShadowMode();
bool ShadowModeAdmits(int castshadows);

} // namespace vantor
