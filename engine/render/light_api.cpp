/*
 * Free functions create lights, attach each one to a valid parent if one is given, and add it to
 * the default group. Setters forward to the light's methods only when the light is non-null and
 * valid, and getters return 0 otherwise. The file also keeps the global shadow quality and the
 * copy that BeginFrameShadowQuality takes for a frame.
 */
#include "render/light_api.h"

#include "render/light_directional.h"
#include "render/light_point.h"
#include "render/light_spot.h"
#include "scene/group.h"

namespace vantor {

namespace {

TLight* Live(TLight* light) {
    return light && light->valid ? light : nullptr;
}

template <class T> T* Place(T* light, TEntity* parent) {
    // An invalid parent is ignored and the light stays unparented.
    if (parent && parent->valid) light->SetParent(parent, 0);
    JoinDefaultGroup(light);
    return light;
}

int quality = 2;
int frameQuality = 2;

} // namespace

TPointLight* CreatePointLight(float range, TEntity* parent) {
    auto* light = Place(new TPointLight(), parent);
    light->SetRange(range);
    return light;
}

TSpotLight* CreateSpotLight(float range, TEntity* parent) {
    auto* light = Place(new TSpotLight(), parent);
    light->SetRange(range);
    return light;
}

TDirectionalLight* CreateDirectionalLight(TEntity* parent) {
    // No range is set here, so the constructor's range of 500 stands.
    return Place(new TDirectionalLight(), parent);
}

void SetLightRange(TLight* light, float range) {
    if (!Live(light)) return;
    light->SetRange(range);
    // SetRange already marks the shadows stale through ForceUpdate; this call repeats that.
    light->Refresh(nullptr);
}

void LightRange(TLight* light, float range) {
    SetLightRange(light, range);
}

float GetLightRange(TLight* light) {
    return Live(light) ? light->GetRange() : 0.0f;
}

bool SetShadowmapSize(TLight* light, int size) {
    return Live(light) && light->SetShadowmapSize(size);
}

void SetShadowOffset(TLight* light, float offset, float muloffset, int stage) {
    if (Live(light)) light->SetShadowOffset(offset, muloffset, stage);
}

void LightConeAngles(TLight* light, float outer, float inner) {
    if (Live(light)) light->SetConeAngles(outer, inner);
}

void SetShadowSoftness(TLight* light, float softness) {
    if (!Live(light)) return;
    light->shadowsoftness = softness;
    light->Refresh(nullptr);
}

void SetShadowDistance(TLight* light, float distance, int stage) {
    // Only lights with the directional style take a distance; other lights are left unchanged.
    if (Live(light) && light->style == LIGHT_DIRECTIONAL)
        static_cast<TDirectionalLight*>(light)->SetShadowDistance(distance, stage);
}

void LightFalloff(TLight* light, int mode) {
    if (Live(light)) light->inversesquarefalloff = mode;
}

void SetShadowQuality(int q) {
    // Values outside 0 to 3 become 0 rather than being clamped: 5 gives 0.
    quality = q >= 0 && q <= 3 ? q : 0;
}

int GetShadowQuality() {
    return quality;
}

int FrameShadowQuality() {
    return frameQuality;
}

void BeginFrameShadowQuality() {
    // A SetShadowQuality call made during a frame is seen only from the next frame's copy.
    frameQuality = quality;
}

} // namespace vantor
