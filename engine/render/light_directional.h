#pragma once
// TDirectionalLight: parallel light whose shadows come from three cascaded
// orthographic stages around the viewer, packed into one 2s x 2s atlas.

#include "render/light.h"
#include "scene/solid.h"

#include <memory>

namespace vantor {

struct TDirectionalShadowCache;

inline constexpr int kCascadeStages = 3;

class TDirectionalLight : public TLight {
  public:
    static constexpr int CullEachStage = 1;

    TDirectionalLight();
    ~TDirectionalLight() override;

    int GetClass() const override { return CLASS_DIRECTIONALLIGHT; }
    TEntity* Copy(int recursive) override;
    void CopyTo(TEntity* dst, int recursive) override;
    bool CreateShadowmap() override;
    void RenderShadow(TCamera* viewer) override;
    // Directional light reaches everything.
    bool AffectsMesh(TMesh*) override { return true; }
    bool VolumeContainsPoint(const TVec3&) override { return true; }
    virtual void SetShadowDistance(float distance, int stage);
    virtual float GetShadowDistance(int stage) const;
    // Stage centres and radii around the slices of viewer's frustum.
    virtual void Update(TCamera* viewer);
    // The atlas quadrant of a stage in texels from the bottom left.
    std::array<int, 2> StageOrigin(int stage) const;

    std::array<float, 4> area{}, viewrange{6, 20, 100, 120}, center{};
    int currentCascadeLevel = 0;
    int cycle = 0;
    int drawstep = 0, drawstep2 = 0;
    // The kept depth of resting casters per stage, made at the first render
    // and dropped with the atlas (light_directional_cache.h).
    std::unique_ptr<TDirectionalShadowCache> stagecache;

  private:
    // One stage into its atlas quadrant: every caster, or with the kept
    // depth only the moving ones. The view must be set up already.
    void DrawStage(TCamera* viewer, int stage);
    void DrawKeptStage(TCamera* viewer, int stage);
    void ClearStage(int stage);
    // Once per atlas: the quadrants no stage draws must read as far away.
    void ClearAtlas();
    bool MakeStageCacheBuffer();
};

} // namespace vantor
