#pragma once
// Hardware occlusion queries: one samples-passed query per object, GL names
// recycled, answers read without waiting. Each camera keeps, per queried
// entity, the newest query and the one before it.

#include "core/object.h"
#include "scene/entity.h"

#include <memory>
#include <unordered_map>

namespace vantor {

class TCamera;

// Fewer samples than this and an entity counts as hidden.
inline constexpr int kOcclusionVisibleSamples = 4;

extern int OcclusionCullingEnabled;

class TQuery {
  public:
    // Raises "Query is still active." while another query is open.
    TQuery();
    ~TQuery();
    TQuery(const TQuery&) = delete;
    TQuery& operator=(const TQuery&) = delete;

    void Reset();
    // Raises "Query is still active." when one is open already.
    void DrawBegin();
    // Raises "No query is active." when none is open.
    void DrawEnd();
    bool Available();
    int GetResult();
    int GetCounterBits() const { return counter_bits; }

    unsigned id = 0;
    int _available = 0;
    int result = -1;
    int pixels = 10;
    int counter_bits = 0;
    int everdrawn = 0;
};

struct TEntityQueries {
    Ref<TEntity> entity; // kept so a freed entity's entry can be recognised and dropped
    std::unique_ptr<TQuery> newest, older;
    int lastpass = 0;
};

using TOcclusionRecords = std::unordered_map<const TEntity*, TEntityQueries>;

class TShader;

// The program query geometry is drawn with (positions only).
TShader* QueryShader();
// The older query of the pair reset for reuse, or a new one.
std::unique_ptr<TQuery> RecycledQuery(TEntityQueries& queries);
// After its drawing: query becomes the newest, the newest the older.
void PushQuery(TEntityQueries& queries, std::unique_ptr<TQuery> query);

// Queries entity's box from camera (the camera's pass must be running).
void PerformQuery(TEntity* entity, TCamera* camera);
// Whether the newest answered query saw fewer than 4 samples.
bool OcclusionCulled(const TEntity* entity, const TCamera* camera);
// Whether entity's newest query has not answered yet.
bool QueryPending(const TEntity* entity, const TCamera* camera);
// Drops entries of freed entities and of entities not queried for a while.
void PruneQueries(TOcclusionRecords& records, int pass);

// Switches occlusion culling; a change drops every answer the world's cameras hold.
void OcclusionCulling(int mode);

} // namespace vantor
