#pragma once
// TWorld: one scene. It owns the per-kind entity lists, the octree, the
// physics world, queued entity messages and the statistics of the last
// update and render. One world is current at a time; new entities join it.

#include "math/math.h"
#include "core/object.h"
#include "scene/entity.h"
#include "scene/entity_message.h"
#include "scene/list.h"
#include "scene/octree.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace vantor {

class TPhysicsWorld;

inline constexpr int kPhysicsThreads = 8;
inline constexpr int kMaxActiveBodies = 100000;
inline constexpr int kMaxCollisionRecords = 1000;

// One contact of a physics step, delivered after the steps.
struct TCollisionRecord {
    Ref<TEntity> entity, other;
    TVec3 position, normal, force;
    float speed = 0;
};

class TWorld : public TObject {
  public:
    TWorld();
    ~TWorld() override;

    virtual void Free();
    int ActiveBodies() const;
    virtual void Clear();
    int GetRenderTicks() const { return renderticks; }
    // Reinserts the queued roots; the renderer runs it before every frame.
    virtual void UpdateOctree();
    virtual void SetGravity(const TVec3& g);
    void SetGravity(float x, float y, float z) { SetGravity({x, y, z}); }
    virtual void ResetPhysics();
    virtual void PausePhysics(int flag) { physicsPaused = flag; }
    virtual void Update(float speed);
    virtual void ResumePhysics() { physicsPaused = 0; }
    // Ignored unless every component is finite and positive.
    virtual void SetSize(const TVec3& v);
    virtual void SetCullRange(float nearRange, float mediumRange, float farRange);
    TPhysicsWorld* Physics() const { return physics_.get(); }

    TOctreeQueue octreeupdatelist;
    std::unique_ptr<TOctreeNode> octree;
    TList<TEntity> entitiesthatdonthavemodels, modelaabbupdatelist;
    TList<TEntity> updatemodels, updatephysicsmodels;
    TList<TEntity> updateentitygrouplist;
    TList<TEntity> updatephysicsentities;
    TList<TEntity> ungroupedentities, ungroupedlights, ungroupedmeshes;
    TGroup* root = nullptr; // held by its own reference until the world is freed
    TList<TEntity> emitsoundlist;
    TVec3 size{2048, 2048, 2048};
    float nearcullrange = 50, mediumcullrange = 125, farcullrange = 500;
    TList<TEntity> entities, cameras, batches, emitters, bodies, terrains, meshes, meshlayers,
        lights, vehicles, activelights, listeners, coronas, models, animatedEntities, controllers,
        sprites, queriedentities, updateentities, islands;
    // Bodies moved by the last physics step, per physics thread (reserved on first use).
    std::array<std::vector<TEntity*>, kPhysicsThreads> activebodiesarray;
    int countActiveBodies[kPhysicsThreads] = {};
    TList<TEntity> grounds;
    int renderticks = 0, updateticks = 0;
    int renderTime = 0, updatetime = 0, physicsTime = 0, physicscallbacktime = 0;
    int updatePhysicsTicks = 0;
    float lastUpdateWorldTime = 0, lastAccumulatedPhysicsSteps = 0;
    float accumulatedPhysicsSteps = 0;
    int NewtonDefaultGroupID = 0;
    int queriesperformed = 0, groupsrendered = 0, UpdatedGroups = 0;
    TList<TEntityMessage> queuedmessages;
    int renderelements = 0;
    float stats_entitydrawtime = 0, stats_entityculltime = 0, stats_vegetationdrawtime = 0,
          stats_terraindrawtime = 0, stats_rendertime = 0, stats_octreeupdatetime = 0,
          stats_meshdrawtime = 0;
    int stats_entitiesdrawn = 0;
    float stats_batchdrawtime = 0;
    int stats_batchesdrawn = 0, stats_lightsdrawn = 0, BatchesDrawn = 0, MeshesDrawn = 0,
        BatchPassesDrawn = 0, TerrainSectorsDrawn = 0, LightsDrawn = 0;
    TVec3 gravity{0, -9.81f, 0};
    int ShadowsDrawn = 0;
    int physicsPaused = 0;
    void (*SetBuoyancyHeight)(const TVec3* position, TPlane* plane) = nullptr;
    float fluiddensity = 50;
    std::optional<TPlane> fluidplane;
    float fluidwaveamplitude = 0;
    float fluidLinearViscosity = 0, fluidAngularViscosity = 0;
    std::vector<TEntity*> meshupdatemap;
    int meshupdatecount = 0;
    TList<TEntity> lightupdatemap, cuedchannels, visibleentities;
    TVec3 AmbientLight{0.5f, 0.5f, 0.5f};
    TList<TEntity> nodeupdatelist;
    int ScenegraphTime = 0;
    int usescenegraph = 1;
    int LastUpdateActiveBodiesCount = 0;

    // 1 while the update runs its steps: matrix changes are not pushed into bodies.
    int physicswriting = 0;
    // Contacts of the running update, per physics thread (reserved on first use).
    std::array<std::vector<TCollisionRecord>, kPhysicsThreads> collisionrecords;
    int valid = 1;

  private:
    void FreeRoot();
    void RunPhysicsStep(int step, int steps);
    void DeliverCollisions();
    void ClearCollisionRecords();

    std::unique_ptr<TPhysicsWorld> physics_;
};

} // namespace vantor
