/*
 * Hardware samples-passed queries decide whether an entity's bounding box is hidden from a camera.
 * PerformQuery draws the box as a unit cube inside a TQuery's DrawBegin and DrawEnd, then files
 * the query per entity in the camera pass's records. OcclusionCulled and QueryPending read those
 * records later without waiting on the GPU. A record holds at most two queries, because a new one
 * is issued only after the newest has answered, and the older one is reset and reused. GL query
 * names are pooled in FreeQueryNames for every TQuery, and activeQuery allows only one open query
 * at a time.
 */
#include "render/occlusion_query.h"

#include "platform/graphics.h"
#include "render/batch.h"
#include "render/camera_pass.h"
#include "render/shader.h"
#include "runtime/error.h"
#include "scene/camera.h"
#include "scene/world.h"
#include "scene/world_api.h"

#include <GL/glew.h>

#include <vector>

namespace vantor {

// Nonzero turns culling on. OcclusionCulling changes this value and clears the stored answers.
int OcclusionCullingEnabled = 1;

namespace {

// The query currently between DrawBegin and DrawEnd, or null. Only one may be open.
TQuery* activeQuery = nullptr;

// Names handed back by destroyed queries. They are reused last-in first-out before any new name is
// generated.
std::vector<unsigned>& FreeQueryNames() {
    static std::vector<unsigned> names;
    return names;
}

// Entries not queried for this many passes are dropped.
constexpr int kQueryRecordLifetime = 64;

// Returns null when the camera has no pass or the entity was never recorded. Callers treat that as
// visible.
TEntityQueries* Find(const TEntity* entity, const TCamera* camera) {
    TCameraPass* pass = FindCameraPass(*camera);
    if (!pass) return nullptr;
    auto& records = pass->queries;
    auto it = records.find(entity);
    return it == records.end() ? nullptr : &it->second;
}

// A null query counts as not answered.
bool Answered(const std::unique_ptr<TQuery>& q) {
    return q && q->Available();
}

// The unit cube, ±0.5, as 12 triangles.
void DrawUnitCube() {
    static const float corners[8][3] = {{-.5f, -.5f, -.5f}, {.5f, -.5f, -.5f}, {.5f, .5f, -.5f},
                                        {-.5f, .5f, -.5f},  {-.5f, -.5f, .5f}, {.5f, -.5f, .5f},
                                        {.5f, .5f, .5f},    {-.5f, .5f, .5f}};
    static const unsigned short faces[36] = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1,
                                             3, 2, 6, 3, 6, 7, 0, 3, 7, 0, 7, 4, 1, 5, 6, 1, 6, 2};
    // Both buffer bindings are cleared so the pointers below address the static client arrays.
    glEnableClientState(GL_VERTEX_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glVertexPointer(3, GL_FLOAT, 0, corners);
    glDrawElements(GL_TRIANGLES, 36, GL_UNSIGNED_SHORT, faces);
    glDisableClientState(GL_VERTEX_ARRAY);
}

} // namespace

// With no GL context and an empty pool, id stays 0, and the destructor then returns nothing to the
// pool.
TQuery::TQuery() {
    if (activeQuery) RuntimeError("Query is still active.");
    auto& names = FreeQueryNames();
    if (!names.empty()) {
        id = names.back();
        names.pop_back();
    } else if (HasGLContext()) {
        glGenQueriesARB(1, &id);
    }
    if (HasGLContext()) {
        GLint bits = 0;
        glGetQueryivARB(GL_SAMPLES_PASSED_ARB, GL_QUERY_COUNTER_BITS_ARB, &bits);
        counter_bits = bits;
    }
}

TQuery::~TQuery() {
    // Clearing the open slot keeps a destroyed query from blocking the next DrawBegin.
    if (activeQuery == this) activeQuery = nullptr;
    if (id) FreeQueryNames().push_back(id);
}

// Returns the query to its unread state. Available reports false until it is drawn again, and
// GetResult then fetches a fresh count.
void TQuery::Reset() {
    _available = 0;
    result = -1;
    everdrawn = 0;
}

void TQuery::DrawBegin() {
    if (activeQuery) RuntimeError("Query is still active.");
    activeQuery = this;
    everdrawn = 1;
    // Colour and depth writes are off so the box only counts samples. Culling is off so faces of
    // either winding count. The negative offset pulls faces toward the camera, so a box flush with
    // a surface still passes.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -1);
    glBeginQueryARB(GL_SAMPLES_PASSED_ARB, id);
}

void TQuery::DrawEnd() {
    if (!activeQuery) RuntimeError("No query is active.");
    activeQuery = nullptr;
    glEndQueryARB(GL_SAMPLES_PASSED_ARB);
    glEnable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
}

bool TQuery::Available() {
    // A query never drawn has nothing to wait for, so it reports false. A true answer is cached,
    // so later calls skip GL.
    if (!everdrawn) return false;
    if (_available) return true;
    if (!HasGLContext()) return false;
    GLint ready = 0;
    glGetQueryObjectivARB(id, GL_QUERY_RESULT_AVAILABLE_ARB, &ready);
    _available = ready != 0;
    return _available;
}

int TQuery::GetResult() {
    if (!Available()) return 0;
    // A result of -1 marks the count as unread; the count is fetched once and then cached.
    if (result < 0) {
        GLuint samples = 0;
        glGetQueryObjectuivARB(id, GL_QUERY_RESULT_ARB, &samples);
        result = static_cast<int>(samples);
    }
    return result;
}

bool QueryPending(const TEntity* entity, const TCamera* camera) {
    const TEntityQueries* q = Find(entity, camera);
    return q && q->newest && q->newest->everdrawn && !q->newest->Available();
}

bool OcclusionCulled(const TEntity* entity, const TCamera* camera) {
    if (!OcclusionCullingEnabled) return false;
    TEntityQueries* q = Find(entity, camera);
    if (!q) return false;
    // The newest answer wins, and while it is pending the older one stands in. Example: newest
    // pending, older counted 2 samples; 2 < 4, so the entity is culled. With neither answered, the
    // entity is drawn.
    if (Answered(q->newest)) return q->newest->GetResult() < kOcclusionVisibleSamples;
    if (Answered(q->older)) return q->older->GetResult() < kOcclusionVisibleSamples;
    return false;
}

void PerformQuery(TEntity* entity, TCamera* camera) {
    if (!OcclusionCullingEnabled || NullDrawMode()) return;
    TOcclusionRecords& records = CameraPass(*camera).queries;
    const TAABB& box = entity->recursiveaabb;
    // When the box reaches the camera position within the near range, the record is dropped.
    // OcclusionCulled then returns false for this entity.
    if (box.IntersectsPoint(camera->GetPosition(1), camera->nearRange + 0.001f)) {
        records.erase(entity); // too close to test: seen
        return;
    }
    if (entity->world) ++entity->world->queriesperformed;
    TEntityQueries& q = records[entity];
    // The pass is stamped even when no new query is issued, so a pending entity is not pruned.
    q.lastpass = CameraPass(*camera).passes;
    if (!q.entity) q.entity = entity;
    // Only one query is in flight per entity: while the newest is pending, nothing new is drawn.
    if (q.newest && q.newest->everdrawn && !q.newest->Available()) return;
    std::unique_ptr<TQuery> query = RecycledQuery(q);
    SetShader(QueryShader());
    glPushMatrix();
    // The ±0.5 cube scaled by the box sizes spans the box exactly: width w runs from cx - w/2 to
    // cx + w/2.
    glTranslatef(box.cx, box.cy, box.cz);
    glScalef(box.w, box.h, box.d);
    query->DrawBegin();
    DrawUnitCube();
    query->DrawEnd();
    glPopMatrix();
    PushQuery(q, std::move(query));
    SetShader(nullptr);
}

TShader* QueryShader() {
    static Ref<TShader> shader;
    // A failed load leaves shader null, so loading is tried again on the next call.
    if (!shader) shader = LoadShader("abstract::query.vert", "", "", 120);
    return shader.get();
}

std::unique_ptr<TQuery> RecycledQuery(TEntityQueries& q) {
    // Taking the older query empties its slot, and PushQuery then refills that slot with the
    // current newest.
    std::unique_ptr<TQuery> query = std::move(q.older);
    if (query)
        query->Reset();
    else
        query = std::make_unique<TQuery>();
    return query;
}

void PushQuery(TEntityQueries& q, std::unique_ptr<TQuery> query) {
    q.older = std::move(q.newest);
    q.newest = std::move(query);
}

void PruneQueries(TOcclusionRecords& records, int pass) {
    // With a lifetime of 64, at pass 100 an entry last queried at pass 36 stays (difference 64),
    // while one last queried at pass 35 goes (difference 65).
    std::erase_if(records, [pass](const auto& entry) {
        const TEntityQueries& q = entry.second;
        return !q.entity->valid || pass - q.lastpass > kQueryRecordLifetime;
    });
}

void OcclusionCulling(int mode) {
    // Any change clears every camera's records, so no answer made under the old setting is read
    // under the new one.
    if (mode == OcclusionCullingEnabled) return;
    OcclusionCullingEnabled = mode;
    if (TWorld* world = CurrentWorld())
        world->cameras.ForEach([](TEntity* e) {
            auto* camera = static_cast<TCamera*>(e);
            if (TCameraPass* pass = FindCameraPass(*camera)) pass->queries.clear();
        });
}

} // namespace vantor
