/*
 * Creates cameras, copies their settings and keeps each camera in its world's camera list. The
 * TEntity constructor runs first and sets world, so the camera constructor can join
 * world->cameras. SetWorld re-links the camera when it moves to another world, and Free unlinks it
 * before the base teardown. The free functions wrap the setters and do nothing for a null or freed
 * camera.
 */
#include "scene/camera.h"

#include "scene/group.h"
#include "scene/world.h"

#include <cmath>

namespace vantor {

TCamera::TCamera() {
    SetKey("class", "Camera");
    viewdistance = 3;
    // With no current world the camera joins no camera list until SetWorld is called.
    if (world) world->cameras.AddFirst(cameralink, this);
}

// The pass state goes with its unique_ptr.
TCamera::~TCamera() = default;

TEntity* TCamera::Copy(int recursive) {
    auto* c = new TCamera();
    CopyTo(c, recursive);
    return c;
}

void TCamera::CopyTo(TEntity* dst, int recursive) {
    TEntity::CopyTo(dst, recursive);
    // The static_cast relies on dst being a TCamera; Copy passes a fresh one.
    auto* c = static_cast<TCamera*>(dst);
    c->cullposition = cullposition;
    c->aspect = aspect;
    c->zoom = zoom;
    c->theta = theta;
    c->projMode = projMode;
    c->nearRange = nearRange;
    c->farRange = farRange;
    c->cullrange = cullrange;
    c->clscolor = clscolor;
    c->clsmode = clsmode;
    c->viewport = viewport;
    c->viewportSpecified = viewportSpecified;
    c->DrawCameraHook = DrawCameraHook;
    c->clipPlane = clipPlane;
}

void TCamera::Free() {
    // Leaves world->cameras before TEntity::Free clears world.
    cameralink.Unlink();
    TEntity::Free();
}

void TCamera::SetWorld(TWorld* newWorld) {
    TEntity::SetWorld(newWorld);
    // TEntity::SetWorld returns early for a null, same or freed world. The List() check then keeps
    // a camera already in that list from being added twice.
    if (world && cameralink.List() != &world->cameras) world->cameras.AddFirst(cameralink, this);
}

void TCamera::SetViewport(int x, int y, int w, int h) {
    viewport = {x, y, w, h};
    viewportSpecified = 1;
}

void TCamera::SetZoom(float z) {
    // !(z > 0) also rejects NaN. For example, zoom 2 gives theta 0.5, which halves the view's
    // half-width per unit of depth.
    if (!(z > 0) || !std::isfinite(z)) return;
    zoom = z;
    theta = 1 / z; // tan(45°) = 1
}

void TCamera::SetViewRange(float nearDistance, float farDistance) {
    nearRange = nearDistance;
    farRange = farDistance;
}

} // namespace vantor

namespace vantor {

namespace {

TCamera* Live(TCamera* c) {
    // valid is 0 after Free, so the wrappers ignore a freed camera that is still referenced.
    return c && c->valid ? c : nullptr;
}

} // namespace

TCamera* CreateCamera(TEntity* parent) {
    auto* c = new TCamera();
    // An invalid parent is ignored and the camera stays a root.
    if (parent && parent->valid) c->SetParent(parent, 0);
    JoinDefaultGroup(c);
    return c;
}

void CameraRange(TCamera* c, float nearRange, float farRange) {
    if (Live(c)) c->SetViewRange(nearRange, farRange);
}

void CameraProjMode(TCamera* c, int mode) {
    if (Live(c)) c->projMode = mode;
}

void CameraZoom(TCamera* c, float zoom) {
    if (Live(c)) c->SetZoom(zoom);
}

void CameraClearColor(TCamera* c, const TVec4& color) {
    if (Live(c)) c->clscolor = color;
}

void CameraClearMode(TCamera* c, int mode) {
    if (Live(c)) c->clsmode = mode;
}

} // namespace vantor
