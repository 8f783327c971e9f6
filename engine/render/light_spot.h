#pragma once
// TSpotLight: one perspective shadow map over the light's cone.

#include "render/light.h"
#include "scene/solid.h"

namespace vantor {

class TSpotLight : public TLight {
  public:
    TSpotLight();

    int GetClass() const override { return CLASS_SPOTLIGHT; }
    TEntity* Copy(int recursive) override;
    void UpdateLocalAABB() override;
    bool CreateShadowmap() override;
    void CalculateProjectionMatrix() override;
    void RenderShadow(TCamera* viewer) override;
    bool AffectsMesh(TMesh* mesh) override;
    bool VolumeContainsPoint(const TVec3& p) override;
    virtual void UpdateVolumes();
    // tan of the outer angle, the cone's half-width per unit of depth.
    float ConeSlope() const;

    TSolid volume; // a pyramid around the cone, in world space
};

} // namespace vantor
