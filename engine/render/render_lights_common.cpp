// Helpers every light kind of the lighting pass uses.
#include "assets/material.h"
#include "assets/texture_api.h"
#include "geometry/entity_material.h"
#include "render/render_lights_internal.h"
#include "render/shader.h"

#include <GL/glew.h>

namespace vantor {

// Diffuse is the colour scaled by intensity with alpha kept: colour (1, 0.5, 0, 1) at intensity 2
// gives (2, 1, 0, 1). The two attenuation slots carry the far range and the shadow map resolution
// rather than attenuation factors.
void LoadLightParameters(TLight& light) {
    const float intensity = light.UpdateIntensity();
    const TVec4& c = light.color;
    const float diffuse[4] = {c.x * intensity, c.y * intensity, c.z * intensity, c.w};
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, light.farRange);
    glLightf(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, float(light.shadowMapResolution));
}

int BindLightTexture(TLight& light, int slot) {
    int bound = 0;
    // The material's texture goes to unit 6 first. A second shadow buffer then binds its colour to
    // the same unit, so that one wins when both exist.
    if (const TMaterial* m = EntityMaterial(light); m && m->reference)
        if (TTexture* t = m->reference->DrawTexture(0)) {
            BindTexture(t, UNIT_LIGHTTEXTURE);
            bound = 1;
        }
    if (TBuffer* second = light.shadowbuffer2[slot].get()) {
        BindTexture(second->depthbuffer, UNIT_SHADOWDEPTH2);
        BindTexture(second->colorbuffer[0], UNIT_LIGHTTEXTURE);
        bound = 1;
    }
    return bound;
}

TLightShaderSwitches LightSwitches(const TLightingPass& pass, TLight& light, int lighttexture) {
    TLightShaderSwitches s;
    // Specular needs both a positive colour alpha and a G-buffer with colour 2.
    s.specular = light.color.w > 0 && pass.specular;
    s.lighttexture = lighttexture;
    return s;
}

TShaderReference* UseProgram(TShader* shader) {
    SetShader(shader);
    TShader* bound = GetShader();
    // Returns null when no program ended up bound or it did not compile. Callers then skip setting
    // uniforms.
    return bound && bound->reference && bound->reference->compiled == 1 ? bound->reference.get()
                                                                        : nullptr;
}

void SetShadowMapUniforms(TShaderReference& p, const TLight& light, int width, int height,
                          bool softness) {
    // A map with no width sets nothing, which also avoids dividing by zero below.
    if (width <= 0) return;
    const float size[2] = {float(width), float(height)};
    if (p.uniform_shadowmapsize) p.uniform_shadowmapsize->SetVec2(size);
    // Jitter is softness per texel of width: softness 2 on a 1024-wide map gives about 0.002.
    if (p.uniform_shadowjitter) p.uniform_shadowjitter->SetFloat(light.shadowsoftness / size[0]);
    if (softness && p.uniform_shadowsoftness)
        p.uniform_shadowsoftness->SetFloat(light.shadowsoftness / size[0]);
}

void SetShadowDepthUniforms(TShaderReference& p, const TLight& light, int stages) {
    if (TUniform* u = p.GetUniform("shadownear", false)) u->SetFloat(light.nearRange);
    if (TUniform* u = p.GetUniform("shadowfar", false)) {
        float far[3] = {};
        // At most three stages are filled and the rest stay 0. With stages 1, far is (range ×
        // muloffset[0], 0, 0).
        for (int i = 0; i < stages && i < 3; ++i)
            far[i] = light.range * light.muloffset[i];
        u->SetVec3(far);
    }
}

void SetLightMatrix(TUniform* uniform, const TMat4& m, const TCamera& camera) {
    if (uniform) uniform->SetMat3(m.Times(camera.GetMatrix()).ToMat3().Pointer());
}

} // namespace vantor
