#pragma once
// TEntity: the base of every object placed in a world. It holds the local
// transform relative to its parent and the global matrix that follows from
// it, the hierarchy, bounding boxes, hide state, keys, targets, callbacks and
// the links by which its world's lists and octree find it. What only some
// entities carry lives in parts (entity_part.h), made on first use.
//
// Lifetime: a new entity holds a reference to itself on behalf of its world
// until Free(). A freed entity stays allocated while Ref<>s to it remain;
// valid = 0 marks it dead and the public functions then do nothing.

#include "core/object.h"
#include "math/math.h"
#include "scene/entity_callbacks.h"
#include "scene/entity_part.h"
#include "scene/list.h"
#include "scene/octree_queue.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace vantor {

class TWorld;
class TGroup;
class TCamera;
class TOctreeNode;
struct TPickQuery;

// GetClass() values; the same bits select entity kinds in render masks.
enum TEntityClass {
    CLASS_ENTITY = 0,
    CLASS_MESH = 1,
    CLASS_EMITTER = 2,
    CLASS_MODEL = 4,
    CLASS_BODY = 8,
    CLASS_TERRAIN = 16,
    CLASS_BONE = 64,
    CLASS_CAMERA = 128,
    CLASS_CORONA = 256,
    CLASS_SPOTLIGHT = 512,
    CLASS_LISTENER = 1024,
    CLASS_PIVOT = 2048,
    CLASS_POINTLIGHT = 8192,
    CLASS_DIRECTIONALLIGHT = 16384,
    CLASS_CONTROLLER = 65536,
};

inline constexpr int kEntityTargets = 16;
// View ranges 0 to 3 are drawn; 4 is searched by ray casts only.
inline constexpr int kViewRanges = 5;

class TEntity : public TObject {
  public:
    TEntity();
    ~TEntity() override;

    // --- Identity and copying.
    virtual int GetClass() const { return CLASS_ENTITY; }
    // A new entity of the same class in the current world, children too when recursive.
    virtual TEntity* Copy(int recursive) = 0;
    virtual void CopyTo(TEntity* dst, int recursive);
    virtual void Free();

    // --- Transform.
    virtual void SetPosition(const TVec3& p, int global = 0);
    void SetPositionf(float x, float y, float z, int global = 0) { SetPosition({x, y, z}, global); }
    virtual void SetRotation(const TVec3& r, int global = 0);
    void SetRotationf(float x, float y, float z, int global = 0) { SetRotation({x, y, z}, global); }
    virtual void SetQuat(const TQuat& q, int global = 0);
    void SetQuaternion(const TQuat& q, int global = 0) { SetQuat(q, global); }
    virtual void SetScale(const TVec3& s);
    void SetScalef(float x, float y, float z) { SetScale({x, y, z}); }
    virtual void Move(const TVec3& v, int flag = 0);
    void Movef(float x, float y, float z, int flag = 0) { Move({x, y, z}, flag); }
    virtual void Translate(const TVec3& v, int global = 0);
    void Translatef(float x, float y, float z, int global = 0) { Translate({x, y, z}, global); }
    virtual void Turn(const TVec3& v, int global = 0);
    void Turnf(float x, float y, float z, int global = 0) { Turn({x, y, z}, global); }
    virtual void AlignToVector(const TVec3& v, int axis = 3, float rate = 1, float roll = 0);
    void AlignToVectorf(float x, float y, float z, int axis = 3, float rate = 1, float roll = 0) {
        AlignToVector({x, y, z}, axis, rate, roll);
    }
    virtual void Point(TEntity* target, int axis = 3, float rate = 1, float roll = 0);
    virtual void SetMatrix(const TMat4& m);
    virtual void CopyOrientation(const TEntity* e);

    virtual TVec3 GetPosition(int global = 0) const;
    virtual TVec3 GetRotation(int global = 0) const;
    virtual TVec3 GetScale(int global = 0) const;
    TQuat GetQuaternion(int global = 0) const;
    const TMat4& GetMatrix() const { return mat; }

    // --- Matrix update chain.
    virtual void UpdateMatrix(int recursive = 1);
    virtual void DoUpdateMatrixStuff();
    virtual void UpdateChildren();
    virtual void UpdateLocalOrientation();
    // Hands the matrix to the physics body; bodies override it.
    virtual void SetNewtonBodyMatrix() {}
    virtual void FreeNewtonBody() {}

    // --- Hierarchy.
    // Refused (nothing happens) when newParent is this entity or one of its descendants.
    virtual void SetParent(TEntity* newParent, int global = 0);
    TEntity* GetParent() const { return parent; }
    virtual int CountChildren() const { return kids.Count(); }
    // Counted from 1; null outside 1 to CountChildren().
    virtual TEntity* GetChild(int index) const;
    // This entity or the first descendant, depth first, whose key "name" equals name.
    virtual TEntity* FindChild(const std::string& name);
    bool IsAncestorOf(const TEntity* e) const;
    virtual void SetWorld(TWorld* newWorld);

    // --- Hiding.
    virtual void Hide();
    virtual void Show();
    virtual int Hidden() const;
    virtual void HideUpdate();
    virtual void ShowUpdate();

    // --- Bounding boxes and octree membership.
    virtual void UpdateAABB();
    virtual void UpdateLocalAABB() {}
    virtual void InvalidateRecursiveAABB();
    virtual void UpdateRecursiveAABB(int force);
    virtual void IncrementRenderableEntities(int n);
    virtual void UpdateOctreeNode();
    virtual void RemoveFromOctree();

    // --- Groups (see group.h).
    // A freed group is refused.
    virtual void SetGroup(TGroup* g, int recursive = 0);
    // Links the entity into the group's list for its class, when it has one.
    virtual void AddToGroup(TGroup* g);
    virtual void RemoveFromGroup() { grouplink.Unlink(); }

    // --- Picking (see pick.h).
    // The entity's own ray test against the query's current segment, given
    // in world space. On a hit closer than the segment end it records the
    // pick through query.Record (which shortens the segment) and returns
    // true. Here: the local box of an entity marked ispickable; meshes test
    // their triangles instead.
    virtual bool RayCast(TPickQuery& query);

    // --- Scene-graph nodes, queries, sound: later subsystems override these.
    virtual void RefreshNode(int) {}
    virtual void RemoveNode(int) {}
    virtual void RemoveNodeRefresh(int) {}
    virtual void ClearQueries() {}
    virtual void EnableQueries() { queriesenabled = 1; }
    virtual void DisableQueries() { queriesenabled = 0; }
    virtual int Culled(TCamera*) { return 0; }

    // --- Keys, named objects, targets, messages, callbacks.
    virtual void SetKey(const std::string& key, const std::string& value);
    virtual std::string GetKey(const std::string& key, const std::string& defaultValue = "") const;
    virtual void SetObject(const std::string& name, TObject* object);
    virtual TObject* GetObject(const std::string& name, TObject* defaultObject = nullptr) const;
    virtual void SetTarget(TEntity* t, int index);
    virtual void ClearTarget(int index);
    virtual TEntity* GetTarget(int index) const;
    virtual void RemoveTarget(TEntity* t);
    virtual void SendMessage(const std::string& message, void* extra = nullptr, int delay = 0);
    // Kinds and their function types: see entity_callbacks.h. Other kinds are ignored.
    virtual void SetCallback(TEntityCallback fn, int kind);
    void SetCallback(TEntityFn fn, int kind) {
        SetCallback(reinterpret_cast<TEntityCallback>(fn), kind);
    }
    void SetCallback(TEntityMessageFn fn, int kind);
    void SetCallback(TEntityCollisionFn fn, int kind);

    // --- Attributes with a recursive flag.
    virtual void SetOrder(int value, int recursive = 0);
    virtual void SetColor(const TVec4& c, int recursive = 0);
    void SetColorf(float r, float g, float b, float a = 1, int recursive = 0) {
        SetColor({r, g, b, a}, recursive);
    }
    virtual void SetCollisionType(int type, int recursive = 0);
    // Values outside 0 to 4 are ignored.
    virtual void SetViewDistance(int range, int recursive = 0);
    virtual void SetShadowRange(float range, int recursive = 0);
    virtual void SetShadowMode(int mode, int recursive = 0);
    virtual int GetShadowMode() const { return castshadows; }
    virtual void SetOcclusionMode(int mode, int recursive = 0);

    // --- Parts (see entity_part.h): null until made.
    template <class P> P* FindPart() const {
        return static_cast<P*>(FindPart(&kEntityPartKind<P>));
    }
    template <class P> P& MakePart() {
        if (P* p = FindPart<P>()) return *p;
        auto part = std::make_unique<P>();
        P& made = *part;
        AddPart(&kEntityPartKind<P>, std::move(part));
        return made;
    }

    // --- Fields. -------------------------------------------------------------
    // Hot per-frame data first and together: the local transform, the global
    // matrix, the hierarchy and hide state, then the boxes each move updates.
    TVec3 position;
    TVec3 rotation;
    TQuat quaternion;
    TVec3 scale{1, 1, 1};
    TMat4 mat = TMat4::Identity();
    TEntity* parent = nullptr;
    TList<TEntity> kids;
    TLink<TEntity> parentLink;
    int _hidden = 0;
    float hierarchalhidestate = 0;
    int valid = 1;
    int recursiveaabbinvalidated = 1;
    int countrenderableentities = 0;
    int viewdistance = 1;
    TWorld* world = nullptr;
    TOctreeNode* octreenode = nullptr;
    TAABB aabb;
    TAABB recursiveaabb;
    std::optional<TAABB> localaabb;

    TLink<TEntity> link; // in world->entities
    int octreeslot = -1; // index of its record in octreenode's array
    TOctreeQueueLink octreenodeupdatelink;
    std::map<std::string, std::string> keys;
    float collisiontype = 0;
    int order = 0;
    TVec4 color{1, 1, 1, 1};
    float shadowdistance = 0;
    int castshadows = 1;
    int useSceneGraph = 0;
    int cullaabb = 0;
    int rendercallbackticks = -64534;
    int queriesenabled = 0;
    int ispickable = 0;
    int cullticks = 0, cullstate = 0;
    TLink<TEntity> nodeupdatelink;
    TEntity* model = nullptr;
    TLink<TEntity> autogrouplink, updatelink, updatephysicslink;
    std::map<std::string, Ref<TObject>> objects;
    struct TTargets {
        std::array<TEntity*, kEntityTargets> target{};
        std::array<TLink<TEntity>, kEntityTargets> targetlink;
    };
    std::unique_ptr<TTargets> targets; // made on first use
    TList<TEntity> targetingentities;
    TLink<TEntity> grouplink;
    // Counted: a hidden member is in no list, so a group freed meanwhile
    // must stay readable until the member shows again.
    Ref<TGroup> group;
    Ref<TObject> userdata;

    TEntityCollisionFn CollisionCallback = nullptr;
    TEntityFn UpdateMatrixCallback = nullptr;
    TEntityFn HideCallback = nullptr;
    TEntityFn ShowCallback = nullptr;
    TEntityFn FreeCallback = nullptr;
    TEntityFn UpdateCallback = nullptr;
    TEntityMessageFn MessageReceiveCallback = nullptr;
    TEntityFn UpdatePhysicsCallback = nullptr;
    TEntityFn DrawCallback = nullptr;
    TEntityFn DrawEachCallback = nullptr;

    // Skeletal animation.
    Ref<TObject> animation;
    int animMatrixIndex = 0;
    int bonecount = 0;
    TEntity* animMesh = nullptr;
    std::optional<TMat4> originalmatinverse;

  protected:
    // The global matrix of the parent, or null (world space) for a root.
    const TMat4* ParentMatrix() const { return parent ? &parent->mat : nullptr; }
    // Sets position, quaternion, rotation and scale so that the global matrix
    // becomes m under the given parent (null: as a root).
    void LocalsFromMatrix(const TMat4& m, const TEntity* space);
    // Calls (child->*op)(value, 1) on every child when recursive.
    template <class V>
    void RecurseKids(int recursive, void (TEntity::*op)(V, int), std::type_identity_t<V> value) {
        if (recursive) kids.ForEach([&](TEntity* k) { (k->*op)(value, 1); });
    }

    // Back into the group's list after being hidden.
    void RejoinGroup();
    bool OnGroupEdge() const;
    // Marks the group's box stale when aabb left it or touched its edge before.
    void NoteGroupBox(bool wasOnEdge);

  private:
    TEntityPart* FindPart(const void* kind) const;
    void AddPart(const void* kind, std::unique_ptr<TEntityPart> part);
    std::unique_ptr<TEntityPart> parts_;
    bool freeing_ = false;
    bool selfref_ = false;
};

} // namespace vantor
