/*
 * Writes the per-frame values to the well-known uniforms of the shader in use. The values come
 * from the random source, the application clock, the current world's ambient light and the shared
 * TShaderEnvironment. Each handle is null when the shader lacks that uniform, so only the uniforms
 * present are written.
 */
#include "platform/graphics.h"
#include "platform/random.h"
#include "render/shader.h"
#include "render/shader_environment.h"
#include "runtime/clock.h"
#include "scene/camera.h"
#include "scene/world.h"
#include "scene/world_api.h"

namespace vantor {

// Created on first call and shared by every shader; other code fills its fields before drawing.
TShaderEnvironment& ShaderEnvironment() {
    static TShaderEnvironment environment;
    return environment;
}

void TShaderReference::SetUniforms() {
    if (!HasGLContext()) return;
    const TShaderEnvironment& env = ShaderEnvironment();
    if (uniform_rnd) uniform_rnd->SetFloat(Rnd(0, 1));
    if (uniform_apptime) uniform_apptime->SetFloat(AppTime());
    if (uniform_ambientlight) {
        const TWorld* world = CurrentWorld();
        // Without a current world the ambient light is mid grey.
        const TVec3 ambient = world ? world->AmbientLight : TVec3{0.5f, 0.5f, 0.5f};
        const float rgba[] = {ambient.x, ambient.y, ambient.z, 1};
        uniform_ambientlight->SetVec4(rgba);
    }
    if (uniform_terrainscale) uniform_terrainscale->SetVec3(env.terrainscale.Pointer());
    if (uniform_terrainsize) uniform_terrainsize->SetFloat(env.terrainsize);
    // Without a camera the camera uniforms keep whatever the program last held, since GL uniform
    // values persist in the program.
    if (const TCamera* camera = env.camera) {
        const TMat4& m = camera->GetMatrix();
        if (uniform_camerarange) {
            const float range[] = {camera->nearRange, camera->farRange};
            uniform_camerarange->SetVec2(range);
        }
        if (uniform_camerazoom) uniform_camerazoom->SetFloat(camera->zoom);
        // The position is the three floats of the camera matrix starting at its translation member
        // tx.
        if (uniform_cameraposition) uniform_cameraposition->SetVec3(&m.tx);
        if (uniform_cameramat3) uniform_cameramat3->SetMat3(m.ToMat3().Pointer());
        if (uniform_cameramat4) uniform_cameramat4->SetMat4(m.Pointer());
        if (uniform_camerainversemat4)
            uniform_camerainversemat4->SetMat4(camera->glInverseMatrix.Pointer());
        if (uniform_modelviewprojectionmatrix)
            uniform_modelviewprojectionmatrix->SetMat4(camera->modelviewprojectionmatrix.Pointer());
    }
    if (uniform_vegetationviewdistance)
        uniform_vegetationviewdistance->SetFloat(env.vegetationviewdistance);
    if (uniform_vegetationheight) uniform_vegetationheight->SetFloat(env.vegetationheight);
    // A zero size in the environment falls back to the graphics size.
    const float width = static_cast<float>(env.bufferwidth ? env.bufferwidth : GraphicsWidth());
    const float height = static_cast<float>(env.bufferheight ? env.bufferheight : GraphicsHeight());
    if (uniform_buffersize) {
        const float size[] = {width, height};
        uniform_buffersize->SetVec2(size);
    }
    // Guards against division by zero; 1920 by 1080 gives 1.777.
    if (uniform_bufferaspect) uniform_bufferaspect->SetFloat(height > 0 ? width / height : 1.0f);
    if (uniform_bumpscale) uniform_bumpscale->SetFloat(env.bumpscale);
    if (uniform_specular) uniform_specular->SetFloat(env.specular);
    if (uniform_gloss) uniform_gloss->SetFloat(env.gloss);
}

} // namespace vantor
