/*
 * EnableMaterial applies a material's GL state and textures, and records each unit's texture in
 * m.bound. DisableMaterial reverses the same state changes, keyed off the same reference fields,
 * and empties bound. The two calls must be paired on the same material, with its reference fields
 * unchanged in between. Both do nothing without a reference or a GL context.
 */
#include "render/material_state.h"

#include "assets/material.h"
#include "assets/material_stipple.h"
#include "assets/texture.h"
#include "platform/graphics.h"
#include "render/gpu_texture.h"
#include "render/shader_environment.h"

#include <GL/glew.h>

#include <algorithm>

namespace vantor {

namespace {

// The unit count is capped at maxTextures, so the bound and clampMode arrays are never indexed
// past their size.
int TextureUnits() {
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
    return std::clamp<int>(units, 0, TMaterialReference::maxTextures);
}

// Modes 1 to 4 select a row of the table; mode 2, for example, is additive (GL_ONE, GL_ONE). Any
// other mode leaves blending untouched, and DisableMaterial skips the same modes.
void EnableBlend(int mode) {
    static const GLenum factors[][2] = {{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
                                        {GL_ONE, GL_ONE},
                                        {GL_ZERO, GL_SRC_COLOR},
                                        {GL_DST_COLOR, GL_SRC_COLOR}};
    if (mode < 1 || mode > 4) return;
    glEnable(GL_BLEND);
    glBlendFunc(factors[mode - 1][0], factors[mode - 1][1]);
}

} // namespace

void EnableMaterial(TMaterial& material) {
    if (!material.reference || !HasGLContext()) return;
    TMaterialReference& m = *material.reference;
    const int units = TextureUnits();
    for (int i = 0; i < units; ++i) {
        TTexture* texture = m.DrawTexture(i);
        m.bound[i] = texture;
        if (!texture || !texture->reference) continue;
        texture->Bind(i); // leaves unit 0 active
        // Bind leaves unit 0 active, so unit i must be selected again before its wrap mode is
        // applied.
        glActiveTexture(GL_TEXTURE0 + i);
        ApplyTextureWrap(*texture->reference, m.clampMode[i]);
    }
    glActiveTexture(GL_TEXTURE0);
    if (m.overlay) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        // The negative offset pulls overlay surfaces toward the viewer so they win the depth test
        // against coplanar geometry.
        glPolygonOffset(-1, -10);
    }
    if (!m.depthmask) glDepthMask(GL_FALSE);
    if (!m.cullface) glDisable(GL_CULL_FACE);
    if (!m.depthtest) glDisable(GL_DEPTH_TEST);
    EnableBlend(m.blendmode);
    if (m.stipple) {
        glEnable(GL_POLYGON_STIPPLE);
        glPolygonStipple(StippleMask().data());
    }
    glColor4fv(m.color.Pointer());
    // Per-buffer color masks are set only when the extension is present. DisableMaterial resets
    // the mask with plain glColorMask in either case.
    if (GLEW_EXT_draw_buffers2)
        for (int i = 0; i < 4; ++i)
            if (!m.colormask[i]) glColorMaskIndexedEXT(i, GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    if (m.EnableCallback) m.EnableCallback(&material);
    TShaderEnvironment& env = ShaderEnvironment();
    env.bumpscale = m.bumpscale;
    env.specular = m.specular;
    env.gloss = m.gloss;
}

void DisableMaterial(TMaterial& material) {
    if (!material.reference || !HasGLContext()) return;
    TMaterialReference& m = *material.reference;
    if (m.overlay) glDisable(GL_POLYGON_OFFSET_FILL);
    if (!m.depthmask) glDepthMask(GL_TRUE);
    if (!m.cullface) glEnable(GL_CULL_FACE);
    if (!m.depthtest) glEnable(GL_DEPTH_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (m.stipple) glDisable(GL_POLYGON_STIPPLE);
    if (m.blendmode >= 1 && m.blendmode <= 4) glDisable(GL_BLEND);
    // Moving each entry out leaves bound empty for the next EnableMaterial. All maxTextures slots
    // are visited because Enable may have filled fewer of them.
    for (int i = 0; i < TMaterialReference::maxTextures; ++i) {
        Ref<TTexture> texture = std::move(m.bound[i]);
        if (!texture || !texture->reference) continue;
        glActiveTexture(GL_TEXTURE0 + i);
        ApplyTextureWrap(*texture->reference, nullptr);
    }
    glActiveTexture(GL_TEXTURE0);
    glColor4f(1, 1, 1, 1);
    if (m.DisableCallback) m.DisableCallback(&material);
    TShaderEnvironment& env = ShaderEnvironment();
    env.bumpscale = 1;
    env.specular = 1;
}

} // namespace vantor
