#pragma once
// TLight: a camera that never draws to the screen. It renders the shadow
// casters around it into depth-compare shadow maps; the lighting pass later
// adds its contribution from those maps. Subclasses: point, spot and
// directional lights (light_point.h, light_spot.h, light_directional.h).

#include "render/buffer.h"
#include "scene/camera.h"

#include <array>
#include <optional>
#include <unordered_set>

namespace vantor {

class TMesh;

// Shadow mode bits (castshadows) of a light.
enum TLightShadowMode {
    SHADOW_DYNAMIC = 1, // renders dynamic casters
    SHADOW_STATIC = 2,  // renders static casters
    SHADOW_CACHE = 4,   // keeps the static casters in a cached depth buffer
    SHADOW_COLOR = 8,   // adds the coloured second shadow buffer
};

enum TLightStyle { LIGHT_POINT = 1, LIGHT_DIRECTIONAL = 2, LIGHT_SPOT = 3 };

// SetCallback kind of the intensity callback.
inline constexpr int CALLBACK_INTENSITY = 101;
using TLightIntensityFn = float (*)(TEntity* light);

class TLight : public TCamera {
  public:
    TLight();
    ~TLight() override;

    TEntity* Copy(int recursive) override = 0;
    void CopyTo(TEntity* dst, int recursive) override;
    void Free() override;
    void SetWorld(TWorld* newWorld) override;
    void DoUpdateMatrixStuff() override;
    void SetShadowMode(int mode, int recursive = 0) override;
    void SetCallback(TEntityCallback fn, int kind) override;
    using TEntity::SetCallback;
    // Kind CALLBACK_INTENSITY.
    void SetCallback(TLightIntensityFn fn, int kind) {
        SetCallback(reinterpret_cast<TEntityCallback>(fn), kind);
    }

    virtual int GetShadowmapSize() const { return shadowMapResolution; }
    // False (size 0) when the maps cannot be made at that size.
    virtual bool SetShadowmapSize(int size);
    virtual void CalculateProjectionMatrix() {}
    // Marks the shadow map stale; mesh is the caster that changed, or null.
    virtual void Refresh(TMesh* mesh);
    virtual void AddMesh(TMesh* mesh);
    virtual void UpdateAffectedMeshes();
    virtual void ClearAffectedMeshes();
    virtual bool CreateShadowmap() = 0;
    virtual void SetRange(float r);
    virtual float GetRange() const { return range; }
    virtual void RenderShadow(TCamera* viewer) = 0;
    virtual void ForceUpdate();
    virtual void SetConeAngles(float outer, float inner);
    // Whether the mesh lies within the light's reach (its volume).
    virtual bool AffectsMesh(TMesh* mesh);
    virtual bool VolumeContainsPoint(const TVec3& p);
    virtual float GetShadowOffset(int stage) const;
    virtual void SetShadowOffset(float offset, float mul, int stage);
    // The callback's answer, or 1; kept in intensity.
    float UpdateIntensity();
    // Drops every shadow buffer (they are made again on the next render).
    void FreeShadowBuffers();
    // Shadow casters from affectedMeshes whose box meets the pass frustum and
    // whose mode matches staticmode.
    void QueueAffectedMeshes();

    int projectionmode = 0;
    Ref<TBuffer> shadowbuffer;
    std::array<Ref<TBuffer>, 6> shadowbuffer2;
    Ref<TBuffer> staticshadowbuffer;
    int drawShadowNeeded = 1;
    TLink<TEntity> lightlink; // in world->lights
    float range = 10;
    std::array<float, 4> offset{}, muloffset{1, 1, 1, 1};
    int slot = -1;
    Ref<TTexture> shadowmap;
    int shadowMapResolution = 0;
    std::array<TMat4, 6> projectionMatrix{};
    int castTerrainShadows = 1, castMeshLayerShadows = 1;
    float outerconeangle = 45, innerconeangle = 35;
    float shadowsoftness = 2;
    int style = 0;
    std::unordered_set<TMesh*> affectedMeshes;
    int inversesquarefalloff = 0;
    int completeUpdateNeeded = 1;
    float intensity = 1;
    int isstatic = 0;
    int updatevolumesneeded = 1;
    TLightIntensityFn intensityCallback = nullptr;
    // Which casters the running shadow pass draws (shadow mode bits).
    int staticmode = 3;
    // The light's matrix at its last shadow render; null before the first.
    std::optional<TMat4> lastShadowMatrix;

  protected:
    // Runs the movement check: a translation change above 0.01 on any axis
    // (or no render yet) rebuilds the affected meshes.
    void CheckMovement();
    // One camera pass into target; clear: clear depth first. The light's mat,
    // projection and viewport must be set up already.
    void ShadowPass(TCamera* viewer, TBuffer* target, int clear);
    // The first part of ShadowPass: the view set up and its casters queued.
    void BeginShadowPass(TCamera* viewer, TBuffer* target, int clear);
    // The casters of one view by the light's mode: with the static cache,
    // static casters go into cache (only when staticStale), which is then
    // copied under the dynamic casters in target.
    void RenderCasters(TCamera* viewer, TBuffer* target, TBuffer* cache, bool staticStale);
    // Stores the camera settings a shadow render changes; Restore puts them back.
    struct TSavedView {
        TMat4 mat;
        float farRange, theta, zoom;
    };
    TSavedView SaveView() const { return {mat, farRange, theta, zoom}; }
    void RestoreView(const TSavedView& v);
};

// Rows i, j, k and translation t.
TMat4 MatrixFromAxes(const TVec3& i, const TVec3& j, const TVec3& k, const TVec3& t);
// The matrix's axes made unit length, at translation t.
TMat4 UnitFrame(const TMat4& m, const TVec3& t);

// The shadow quality (0 to 3; anything else is 0) and the value a world
// render copies at its start, so that one frame sees one value.
void SetShadowQuality(int quality);
int GetShadowQuality();
int FrameShadowQuality();
void BeginFrameShadowQuality();

// The camera pass's shadow step: lights in the viewer's queues render their
// shadow maps (directional ones every time, point and spot ones while stale).
void RenderLightShadows(TCamera* viewer);

// Fills the mesh's light hooks (geometry/mesh.h); every light runs it, so a
// mesh never holds a light without them.
void InstallMeshLightHooks();

// The world render's moved-mesh step: meshes whose matrix changed since
// their last render update the lights that reach them.
void UpdateMovedMeshes(TWorld* world);

} // namespace vantor
