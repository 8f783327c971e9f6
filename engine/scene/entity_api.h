#pragma once
// The public entity functions. Each forwards to one method; a null or freed
// entity makes them do nothing and return defaults.

#include "scene/entity.h"

#include <string>

namespace vantor {

class TCamera;

void PositionEntity(TEntity* entity, const TVec3& position, int global = 0);
TVec3 EntityPosition(TEntity* entity, int global = 0);
void RotateEntity(TEntity* entity, const TVec3& rotation, int global = 0);
TVec3 EntityRotation(TEntity* entity, int global = 0);
void ScaleEntity(TEntity* entity, const TVec3& scale);
TVec3 EntityScale(TEntity* entity);
TQuat EntityQuat(TEntity* entity);
void MoveEntity(TEntity* entity, const TVec3& move, int flag = 0);
void TranslateEntity(TEntity* entity, const TVec3& move, int global = 0);
void TurnEntity(TEntity* entity, const TVec3& turn, int global = 0);
void AlignToVector(TEntity* entity, const TVec3& vector, int axis = 3, float rate = 1,
                   float roll = 0);
void PointEntity(TEntity* entity, TEntity* target, int axis = 3, float rate = 1, float roll = 0);
void SetEntityMatrix(TEntity* entity, const TMat4& mat);
TMat4 GetEntityMatrix(TEntity* entity);
// Refused when parent is the entity itself or one of its descendants.
void EntityParent(TEntity* entity, TEntity* parent, int global = 0);
TEntity* GetParent(TEntity* entity);
float EntityDistance(TEntity* entity0, TEntity* entity1);

void SetEntityKey(TEntity* entity, const std::string& key, const std::string& value);
std::string GetEntityKey(TEntity* entity, const std::string& key,
                         const std::string& defaultValue = "");
// dst's keys become a copy of src's, except that dst keeps its "class".
void CopyEntityKeys(TEntity* src, TEntity* dst);
void SendEntityMessage(TEntity* entity, const std::string& message, void* extra = nullptr,
                       int delay = 0);

void EntityType(TEntity* entity, int type, int recursive = 0);
int GetEntityType(TEntity* entity);
void EntityColor(TEntity* entity, const TVec4& color);
TVec4 GetEntityColor(TEntity* entity);
void EntityOrder(TEntity* entity, int order, int recursive = 0);
// Ranges outside 0 to 4 are ignored.
void EntityViewRange(TEntity* entity, int range, int recursive = 0);
void EntityShadowRange(TEntity* entity, float range, int recursive = 0);
void EntityShadowMode(TEntity* entity, int mode, int recursive = 0);
void EntityOcclusionMode(TEntity* entity, int mode, int recursive = 0);

void HideEntity(TEntity* entity);
void ShowEntity(TEntity* entity);
int EntityHidden(TEntity* entity);
TEntity* FindChild(TEntity* entity, const std::string& name);
int CountChildren(TEntity* entity);
// Counted from 1.
TEntity* GetChild(TEntity* entity, int index);
int EntityExists(TEntity* entity);
void SetEntityUserData(TEntity* entity, TObject* data);
TObject* GetEntityUserData(TEntity* entity);
int GetEntityClass(TEntity* entity);
int GetClass(TEntity* entity);
TAABB GetEntityAABB(TEntity* entity);
void SetEntityGroup(TEntity* entity, TGroup* group);
TGroup* GetEntityGroup(TEntity* entity);
// Index 0 to 15.
void SetEntityTarget(TEntity* entity, TEntity* target, int index = 0);
TEntity* GetEntityTarget(TEntity* entity, int index = 0);
void SetEntityWorld(TEntity* entity, TWorld* world);
TEntity* CopyEntity(TEntity* entity, int recursive = 0);
// A second free, or a null entity, does nothing.
void FreeEntity(TEntity* entity);
int EntityCulled(TEntity* entity, TCamera* camera);
// Kinds: see entity_callbacks.h.
void AttachEntityCallback(TEntity* entity, TEntityCallback fn, int kind);
void AttachEntityCallback(TEntity* entity, TEntityFn fn, int kind);
void AttachEntityCallback(TEntity* entity, TEntityMessageFn fn, int kind);
void AttachEntityCallback(TEntity* entity, TEntityCollisionFn fn, int kind);
template <class F> void SetEntityCallback(TEntity* entity, F fn, int kind) {
    AttachEntityCallback(entity, fn, kind);
}

// Transforms between entity spaces; null (or a freed entity) is world space.
TVec3 TFormPoint(const TVec3& p, TEntity* src, TEntity* dst);
TVec3 TFormVector(const TVec3& v, TEntity* src, TEntity* dst);
TVec3 TFormNormal(const TVec3& n, TEntity* src, TEntity* dst);
TQuat TFormQuat(const TQuat& q, TEntity* src, TEntity* dst);
TPlane TFormPlane(const TPlane& plane, TEntity* src, TEntity* dst);
// World to world, so that two null literals pick neither overload set.
TVec3 TFormPoint(const TVec3& p, std::nullptr_t, std::nullptr_t);
TVec3 TFormVector(const TVec3& v, std::nullptr_t, std::nullptr_t);
TVec3 TFormNormal(const TVec3& n, std::nullptr_t, std::nullptr_t);
TQuat TFormQuat(const TQuat& q, std::nullptr_t, std::nullptr_t);
TPlane TFormPlane(const TPlane& plane, std::nullptr_t, std::nullptr_t);

} // namespace vantor
