/*
 * Converts between screen pixels and world positions for a camera, using the viewport, zoom and
 * theta. ToWorld and FromWorld both take their rectangle from ViewportRect, so the two directions
 * agree. The free functions return a zero vector for a null or freed camera.
 */
#include "platform/graphics.h"
#include "scene/camera.h"

#include <algorithm>

namespace vantor {

std::array<int, 4> TCamera::ViewportRect() const {
    std::array<int, 4> r = viewport;
    // Only an unset viewport with no size falls back to the display; a set viewport of zero size
    // is kept and then clamped to 1.
    if (!viewportSpecified && (r[2] <= 0 || r[3] <= 0))
        r = {0, 0, GraphicsWidth(), GraphicsHeight()};
    r[2] = std::max(r[2], 1);
    r[3] = std::max(r[3], 1);
    return r;
}

TVec3 TCamera::ToWorld(const TVec3& screen) const {
    const std::array<int, 4> r = ViewportRect();
    const float hw = r[2] / 2.0f, hh = r[3] / 2.0f;
    // Pixels from the viewport centre, y up.
    const float sx = screen.x - r[0] - hw, sy = hh - (screen.y - r[1]);
    TVec3 p{sx / zoom, sy / zoom, screen.z};
    if (projMode != 2) {
        // Both axes share the horizontal scale: the vertical half-extent is
        // theta / aspect with aspect = width / height.
        p.x = sx / hw * theta * screen.z;
        // For an 800x600 viewport, theta 1 and depth 10, the right edge (sx 400) maps to x 10 and
        // the top edge (sy 300) maps to y 7.5.
        p.y = sy / hw * theta * screen.z;
    }
    return TFormPoint(p, &mat, nullptr);
}

TVec3 TCamera::FromWorld(const TVec3& point) const {
    const std::array<int, 4> r = ViewportRect();
    const float hw = r[2] / 2.0f, hh = r[3] / 2.0f;
    const TVec3 p = TFormPoint(point, nullptr, &mat);
    float sx = p.x * zoom, sy = p.y * zoom;
    if (projMode != 2) {
        // A point at depth 0 goes to the viewport centre instead of being divided by zero.
        sx = p.z != 0 ? p.x / p.z * hw / theta : 0;
        sy = p.z != 0 ? p.y / p.z * hw / theta : 0;
    }
    // Flips y back so that pixels grow downward from the viewport's top.
    return {r[0] + hw + sx, r[1] + hh - sy, p.z};
}

TVec3 CameraProject(TCamera* camera, const TVec3& screen) {
    return camera && camera->valid ? camera->ToWorld(screen) : TVec3();
}

TVec3 CameraUnproject(TCamera* camera, const TVec3& point) {
    return camera && camera->valid ? camera->FromWorld(point) : TVec3();
}

} // namespace vantor
