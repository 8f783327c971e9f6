#pragma once
// The public light functions: creating lights and setting their range,
// shadow maps, cones and falloff. Lights join the current world.

namespace vantor {

class TEntity;
class TLight;
class TPointLight;
class TSpotLight;
class TDirectionalLight;

TPointLight* CreatePointLight(float range = 10, TEntity* parent = nullptr);
TSpotLight* CreateSpotLight(float range = 10, TEntity* parent = nullptr);
TDirectionalLight* CreateDirectionalLight(TEntity* parent = nullptr);

// Sets the range and marks the shadows stale.
void SetLightRange(TLight* light, float range);
void LightRange(TLight* light, float range);
float GetLightRange(TLight* light);
// False (and no shadows) when the size exceeds the driver's limits.
bool SetShadowmapSize(TLight* light, int size);
// stage: 0 to 3 (directional stages; other lights use 0).
void SetShadowOffset(TLight* light, float offset, float muloffset = 1, int stage = 0);
// Cone half-angles in degrees (spot lights).
void LightConeAngles(TLight* light, float outer, float inner);
void SetShadowSoftness(TLight* light, float softness);
// The far distance of a directional light's stage.
void SetShadowDistance(TLight* light, float distance, int stage = 0);
// 1: inverse-square falloff; 0: linear.
void LightFalloff(TLight* light, int mode);

} // namespace vantor
