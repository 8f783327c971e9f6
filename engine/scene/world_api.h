#pragma once
// The public world functions. Most act on the current world and do nothing
// when there is none.

#include "math/math.h"

namespace vantor {

class TWorld;

// Null, after logging, when no audio device can be opened.
TWorld* CreateWorld();
void SetWorld(TWorld* world);
TWorld* CurrentWorld();
void FreeWorld(TWorld* world);
void ClearWorld();
void UpdateWorld(float speed = 1);
void SetWorldSize(const TVec3& size);
void SetWorldCullRange(float nearRange, float mediumRange, float farRange);
void SetWorldGravity(const TVec3& gravity);
void PausePhysics(int flag);
int PhysicsPaused();
void ResetPhysics();
// The solver setting handed to the physics library before every update.
void SetPhysicsQuality(int quality);
int GetPhysicsQuality();
void SetFluidDensity(float density);
// A NaN angular viscosity takes the linear one.
void SetFluidViscosity(float linear, float angular = kRepeat);
// A null plane removes the fluid.
void SetWorldFluidPlane(const TPlane* plane, float amplitude = 0);
void SceneGraphMode(int flag);
void ModelDetail(int level);
int GetModelDetail();
// Counter 0 or 1 in triangles; reading it resets it. Other kinds give 0.
int TrisRendered(int kind);
// The renderer adds the vertices it sends to counter 0 or 1.
void AddTrisRenderedVertices(int kind, int vertices);

} // namespace vantor
