#pragma once
// TCamera: the entity a world is seen through. This holds its projection,
// ranges, clear settings, viewport and frustum; the renderer's camera pass
// (render/camera_render.h) draws with them.

#include "core/layer_data.h"
#include "scene/entity.h"
#include "scene/solid.h"

#include <array>
#include <memory>
#include <optional>

namespace vantor {

class TCamera : public TEntity {
  public:
    TCamera();
    ~TCamera() override;

    int GetClass() const override { return CLASS_CAMERA; }
    TEntity* Copy(int recursive) override;
    void CopyTo(TEntity* dst, int recursive) override;
    void Free() override;
    void SetWorld(TWorld* newWorld) override;
    // A camera never culls itself.
    int Culled(TCamera* camera) override { return camera == this ? 0 : TEntity::Culled(camera); }

    void SetViewport(int x, int y, int w, int h);
    // Ignored unless positive and finite.
    void SetZoom(float z);
    void SetViewRange(float nearDistance, float farDistance);
    // The viewport in use (x, y, width, height): the one set, else the whole
    // display; never narrower than one pixel.
    std::array<int, 4> ViewportRect() const;
    // Screen pixels (x, y) with camera-space depth z to a world position.
    virtual TVec3 ToWorld(const TVec3& screen) const;
    // A world position to screen pixels, with its camera-space depth as z.
    virtual TVec3 FromWorld(const TVec3& point) const;
    // The frustum tests; until the first UpdateFrustum nothing is culled.
    virtual bool CullsPoint(const TVec3& p, float radius) const;
    virtual bool CullsAABB(const TAABB& box) const;
    virtual bool FrustumContainsAABB(const TAABB& box) const;
    virtual int CountAABBPointsInFrustum(const TAABB& box) const;
    virtual void UpdateFrustum();
    // Follows a render buffer of that size unless a viewport was set.
    virtual void UpdateViewport(int bufferWidth, int bufferHeight);
    // Projection and view matrices from the viewport, ranges and position.
    void UpdateMatrices();
    // Index 0 to 11; null removes.
    virtual void SetClipPlane(int index, const TPlane* plane);

    std::optional<TVec3> cullposition; // null: the camera's own position
    TLink<TEntity> cameralink;         // in world->cameras
    float aspect = 1;
    float zoom = 1;
    int islight = 0;
    float theta = 1;  // tan(45°) / zoom
    int projMode = 1; // 0 off, 1 perspective, 2 orthographic
    float nearRange = 0.1f, farRange = 1000;
    std::array<float, 4> cullrange{50, 125, 500, 1000};
    TVec4 clscolor{0, 0, 0, 1};
    int clsmode = 3; // bit 1 depth, bit 2 colour
    std::array<int, 4> viewport{};
    int viewportSpecified = 0;
    TVec3 LODPosition;
    std::array<TVec3, 8> localfrustumpoints{}, frustumpoints{};
    TSolid frustum;
    std::array<TPlane, 6> plane{};
    int hasfrustum = 0;
    // The renderer's pass state (render/camera_pass.h), made on the first
    // pass; the light queues outlive a pass for the lighting pass.
    std::unique_ptr<TLayerData> pass;
    TMat4 projectionmatrix, modelviewmatrix, modelviewprojectionmatrix, glInverseMatrix;
    void (*DrawCameraHook)(TCamera* camera, int pass) = nullptr;
    int zsortpass = 0;
    int flippedaxes = 0;
    std::array<std::optional<TPlane>, 12> clipPlane;
    int cullTime = 0, rendermode = 0;
    float entitydrawtime = 0, entityculltime = 0, terrainculltime = 0, drawtime = 0,
          vegetationdrawtime = 0;
};

} // namespace vantor

namespace vantor {

// A new camera in the current world, under parent when one is given.
TCamera* CreateCamera(TEntity* parent = nullptr);
void CameraRange(TCamera* camera, float nearRange, float farRange);
// 0 off, 1 perspective, 2 orthographic.
void CameraProjMode(TCamera* camera, int mode);
void CameraZoom(TCamera* camera, float zoom);
void CameraClearColor(TCamera* camera, const TVec4& color);
// Bit 1 clears depth, bit 2 colour.
void CameraClearMode(TCamera* camera, int mode);
// Screen pixels and depth to the world, and back (see TCamera).
TVec3 CameraProject(TCamera* camera, const TVec3& screen);
TVec3 CameraUnproject(TCamera* camera, const TVec3& point);

} // namespace vantor
