#pragma once
// TCorona: a glow quad facing the camera (a light flare). Whether it is seen
// is decided by an occlusion query of its centre point alone, per camera:
// it fades out while the point is hidden and in while it is seen. Its size
// and strength also follow the distance to the camera.

#include "scene/entity.h"

#include <map>

namespace vantor {

class TCamera;

struct TCoronaCameraLink {
    Ref<TEntity> camera; // held, so that no new camera takes its address
    float a = 0;         // current fade, 0 to 1
    int visible = 0;
};

class TCorona : public TEntity {
  public:
    // Fade gained or lost per reference frame.
    static constexpr float kFadeRate = 0.15f;

    TCorona();
    ~TCorona() override;

    int GetClass() const override { return CLASS_CORONA; }
    TEntity* Copy(int recursive) override;
    void CopyTo(TEntity* dst, int recursive) override;
    void Free() override;
    void HideUpdate() override;
    void UpdateAABB() override;
    // Coronas test their own point: the entity box queries leave them alone.
    void EnableQueries() override {}

    // r2 = −1 takes r1; negative or non-finite radii are refused.
    void SetRadius(float r1, float r2);
    // The query of this pass for the camera (0 when not seen).
    int UpdateVisibility(TCamera& camera);
    // Fade and radius for this pass: the strength to draw with.
    float Update(TCamera& camera);
    void Render(TCamera& camera);
    // The camera's current fade (0 when it has none).
    float Fade(const TCamera& camera) const;

    TLink<TEntity> coronalink; // in world->coronas
    float radius = 0;
    float radius1 = 0.5f, radius2 = 0.5f;
    int visible = 0;
    std::map<const TCamera*, TCoronaCameraLink> cameramap;
    float occlusionfade = 1;
    // Start and end of the fade with distance.
    float viewdistance1 = 75, viewdistance2 = 100;
};

TCorona* CreateCorona(TEntity* parent = nullptr);
void SetCoronaRadius(TCorona* corona, float r1, float r2 = -1);

// The fade after one frame at speed (AppSpeed): up by 0.15 · speed while
// visible, down otherwise, kept in 0 ... 1.
float CoronaFadeStep(float a, int visible, float speed);
// Strength by distance: 1 up to near, falling to 0 at far (always 1 when far ≤ 0).
float CoronaDistanceFade(float dist, float nearDistance, float farDistance);
// Radius by distance: r1 at the camera, r2 at far (r1 when far ≤ 0).
float CoronaRadius(float dist, float r1, float r2, float farDistance);

} // namespace vantor
