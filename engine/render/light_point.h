#pragma once
// TPointLight: shadows in six square maps, one per cube face, each redrawn
// only when a caster inside that face's view changed.

#include "render/light.h"
#include "scene/solid.h"

namespace vantor {

// drawShadowNeeded bits of a point light: dynamic casters per face, then
// the same faces' static caches.
enum TPointLightFaceFlags {
    UPDATE_POSITIVEX = 1,
    UPDATE_NEGATIVEX = 2,
    UPDATE_POSITIVEY = 4,
    UPDATE_NEGATIVEY = 8,
    UPDATE_POSITIVEZ = 16,
    UPDATE_NEGATIVEZ = 32,
    UPDATE_POSITIVEX_STATIC = 64,
    UPDATE_NEGATIVEX_STATIC = 128,
    UPDATE_POSITIVEY_STATIC = 256,
    UPDATE_NEGATIVEY_STATIC = 512,
    UPDATE_POSITIVEZ_STATIC = 1024,
    UPDATE_NEGATIVEZ_STATIC = 2048,
    UPDATE_ALLFACES = 4095,
};

// One cube face of a point light: where its shadow view looks, and which
// drawShadowNeeded bit and view volume belong to it.
struct TPointLightFace {
    TVec3 direction, up;
    int flag;   // dynamic bit; the static bit is flag << 6
    int volume; // index into TPointLight::volume
};
const TPointLightFace& PointLightFace(int face);
// The rotation a face's shadow view is rendered with (light space axes).
TMat4 PointLightFaceRotation(int face);

class TPointLight : public TLight {
  public:
    TPointLight();

    int GetClass() const override { return CLASS_POINTLIGHT; }
    TEntity* Copy(int recursive) override;
    void UpdateLocalAABB() override;
    bool CreateShadowmap() override;
    void Refresh(TMesh* mesh) override;
    void RenderShadow(TCamera* viewer) override;
    bool AffectsMesh(TMesh* mesh) override;
    bool VolumeContainsPoint(const TVec3& p) override;
    virtual void UpdateVolumes();

    int updateflags = 0;
    std::array<TSolid, 6> volume; // the faces' view volumes in world space
    std::array<Ref<TBuffer>, 6> faceshadowbuffer, facestaticshadowbuffer;
    int currentvolume = 0, currentpass = 0;
};

} // namespace vantor
