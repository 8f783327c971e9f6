// The lighting pass: full-screen ambient and directional passes per camera,
// then the point and spot light volumes, added into the current buffer.
#include "render/render_lights.h"

#include "assets/material.h"
#include "assets/texture_api.h"
#include "platform/graphics.h"
#include "render/camera_pass.h"
#include "render/camera_render.h"
#include "render/light_directional.h"
#include "render/light_volumes.h"
#include "render/render_lights_internal.h"
#include "render/shader.h"
#include "render/shader_environment.h"
#include "runtime/clock.h"
#include "scene/world.h"
#include "scene/world_api.h"

#include <GL/glew.h>

namespace vantor {

namespace {

// Covers units 0 to 8 of TLightingUnit, each of which RestState unbinds.
constexpr int kLightingUnits = 9;

// A zero width or height in the shader environment falls back to GraphicsWidth or GraphicsHeight.
std::array<int, 2> CurrentBufferSize() {
    const TShaderEnvironment& env = ShaderEnvironment();
    return {env.bufferwidth ? env.bufferwidth : GraphicsWidth(),
            env.bufferheight ? env.bufferheight : GraphicsHeight()};
}

// The whole buffer in pixels; postfilter.vert places it from buffersize,
// whatever matrices are loaded. Blending and colour stay as the pass set them.
void DrawFullScreenQuad() {
    const auto [w, h] = CurrentBufferSize();
    glBegin(GL_QUADS);
    glVertex2f(0, 0);
    glVertex2f(float(w), 0);
    glVertex2f(float(w), float(h));
    glVertex2f(0, float(h));
    glEnd();
}

void SetAmbient(const TVec3& rgb, float alpha) {
    const float v[4] = {rgb.x, rgb.y, rgb.z, alpha};
    glLightfv(GL_LIGHT0, GL_AMBIENT, v);
}

// Colours 2 and 3 are bound only when present. Their presence sets the specular and glow flags,
// which later choose shader variants.
void BindGBuffer(TLightingPass& pass) {
    TBuffer& g = *pass.gbuffer;
    for (TTexture* t : {g.colorbuffer[0].get(), g.colorbuffer[1].get(), g.depthbuffer.get()})
        if (t) t->SetFilter(3);
    BindTexture(g.colorbuffer[0], UNIT_ALBEDO);
    BindTexture(g.depthbuffer, UNIT_DEPTH);
    BindTexture(g.colorbuffer[1], UNIT_NORMAL);
    pass.specular = g.colorbuffer[2] ? 1 : 0;
    pass.glow = g.colorbuffer[3] ? 1 : 0;
    if (pass.specular) BindTexture(g.colorbuffer[2], UNIT_SPECULAR);
    if (pass.glow) BindTexture(g.colorbuffer[3], UNIT_GLOW);
}

void DrawAmbient(const TLightingPass& pass) {
    // Used only when a camera has no directional light; it is then the pass that lays down every
    // pixel.
    UseProgram(GetAmbientShader(pass.glow));
    DrawFullScreenQuad();
}

// For each cascade stage, this uploads the stage's inverse projection combined with the camera
// matrix, and the stage's origin moved into camera space.
void SetStageUniforms(TShaderReference& p, TDirectionalLight& light, const TCamera& camera) {
    TUniform* matrices[kCascadeStages] = {p.uniform_lightmatrix0, p.uniform_lightmatrix1,
                                          p.uniform_lightmatrix2};
    TUniform* positions[kCascadeStages] = {p.uniform_lightposition0, p.uniform_lightposition1,
                                           p.uniform_lightposition2};
    for (int i = 0; i < kCascadeStages; ++i) {
        const TMat4& stage = light.projectionMatrix[i];
        SetLightMatrix(matrices[i], stage.Inverse(), camera);
        if (positions[i])
            positions[i]->SetVec3(
                TFormPoint(stage.Translation(), nullptr, &camera.GetMatrix()).Pointer());
    }
}

void SetMappingAxes(TShaderReference& p, const TDirectionalLight& light, const TCamera& camera) {
    if (!p.uniform_mappingaxis) return;
    const TMat4& m = light.GetMatrix();
    // Builds two planes along the light's X and Y axes at a scale of 0.05. The first plane's
    // offset grows by 0.0001 per unit of AppTime, so at AppTime 10000 it is 1 and the mapping
    // scrolls over time. Both planes are moved into camera space before upload.
    const TPlane planes[2] = {
        TFormPlane({0.05f * m.ix, 0.05f * m.iy, 0.05f * m.iz, 0.0001f * float(AppTime())}, nullptr,
                   &camera.GetMatrix()),
        TFormPlane({0.05f * m.jx, 0.05f * m.jy, 0.05f * m.jz, 0}, nullptr, &camera.GetMatrix())};
    const float v[8] = {planes[0].nx, planes[0].ny, planes[0].nz, planes[0].d,
                        planes[1].nx, planes[1].ny, planes[1].nz, planes[1].d};
    p.uniform_mappingaxis->SetVec4(v, 2);
}

void DrawDirectional(TLightingPass& pass, TDirectionalLight& light, int firstOfCamera) {
    const TCamera& camera = *pass.camera;
    const int lighttexture = BindLightTexture(light, 0);
    LoadLightParameters(light);
    TLightShaderSwitches switches = LightSwitches(pass, light, lighttexture);
    // Only the camera's first directional pass writes depth. The caller clears writebackground
    // after that pass.
    switches.writedepth = firstOfCamera;
    switches.writebackground = pass.writebackground;
    switches.glow = pass.glow;
    // Without shadow casting or a map, the quality-0 variant is used and no shadow lookups happen.
    const int quality = light.castshadows && light.shadowmap ? pass.quality : 0;
    TShaderReference* p = UseProgram(GetLightShader(LIGHT_DIRECTIONAL, quality, switches));
    if (p) {
        if (pass.quality > 0) SetStageUniforms(*p, light, camera);
        if (p->uniform_lightdirection) {
            const TVec3 d = TFormNormal(light.GetMatrix().K(), nullptr, &camera.GetMatrix());
            const float v[3] = {-d.x, -d.y, d.z};
            p->uniform_lightdirection->SetVec3(v);
        }
        if (p->uniform_shadowrange) p->uniform_shadowrange->SetVec4(light.viewrange.data());
        SetMappingAxes(*p, light, camera);
        if (light.shadowmap) {
            SetShadowMapUniforms(*p, light, light.shadowmap->Width(), light.shadowmap->Height(),
                                 false);
            SetShadowDepthUniforms(*p, light, kCascadeStages);
        }
    }
    // Bound whether or not the program compiled, so unit 4 holds this light's map during the quad.
    if (light.shadowmap) BindTexture(light.shadowmap, UNIT_SHADOWMAP);
    DrawFullScreenQuad();
    // From here on, blending is on, so each further full-screen pass adds to the buffer.
    glEnable(GL_BLEND);
}

void LightCamera(TLightingPass& pass, TCamera& camera) {
    pass.camera = &camera;
    LoadCameraMatrices(camera);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // GL_LIGHT0's ambient carries the world's ambient into the camera's first full-screen pass.
    SetAmbient(camera.world->AmbientLight, 1);
    // The first full-screen pass of a camera lays down every pixel; later
    // ones add to it.
    glDisable(GL_BLEND);
    TCameraPass& queues = CameraPass(camera);
    // With no directional light, the ambient quad lays down the pixels. Blending then goes on so
    // the volumes add to them.
    if (queues.DirectionalLightDrawQueue.empty()) {
        DrawAmbient(pass);
        glEnable(GL_BLEND);
    }
    int first = 1;
    for (TEntity* e : queues.DirectionalLightDrawQueue) {
        DrawDirectional(pass, *static_cast<TDirectionalLight*>(e), first);
        // Later directional passes see zero ambient, so the world's ambient enters the sum only
        // once.
        if (first) SetAmbient({0, 0, 0}, 0);
        first = 0;
        pass.writebackground = 0;
    }
    // Volumes are depth-tested against the copied scene depth and added with one-to-one blending.
    // They never write depth, and back faces are culled; each volume sets which winding counts as
    // front.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    if (!queues.PointLightDrawQueue.empty()) DrawPointLights(pass);
    if (!queues.SpotLightDrawQueue.empty()) DrawSpotLights(pass);
    // Volume drawing sets GEQUAL, so LEQUAL is set back for whatever draws next.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    // Clears the camera pointer so nothing later reads this camera from the environment.
    ShaderEnvironment().camera = nullptr;
}

void RestState() {
    // Sets an orthographic projection over the buffer with the origin at the top left and y
    // growing downward.
    const auto [w, h] = CurrentBufferSize();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrontFace(GL_CW);
    glViewport(0, 0, w, h);
    glOrtho(0, w, h, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    SetShader(nullptr);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // Counting down leaves unit 0 as the last one bound.
    for (int unit = kLightingUnits - 1; unit >= 0; --unit)
        BindTexture(nullptr, unit);
}

} // namespace

void RenderLights(TBuffer* gbuffer) {
    TWorld* world = CurrentWorld();
    TBuffer* target = CurrentBuffer();
    if (!world || !gbuffer || !target || !HasGLContext()) return;
    // The depth copy lets the light volumes test against the scene's surfaces in the target.
    CopyBuffer(gbuffer, target, BUFFER_DEPTH);
    InitQuerySurfaces();
    TLightingPass pass;
    pass.gbuffer = gbuffer;
    // The pass object persists across cameras. Once one camera's directional pass clears
    // writebackground, it stays cleared for the cameras after it.
    pass.quality = FrameShadowQuality();
    BindGBuffer(pass);
    glDisable(GL_CULL_FACE);
    glBlendFunc(GL_ONE, GL_ONE);
    world->cameras.ForEach([&](TEntity* e) {
        auto* camera = static_cast<TCamera*>(e);
        if (camera->Hidden() || camera->projMode == 0 || camera->islight) return;
        LightCamera(pass, *camera);
    });
    RestState();
}

void AmbientLight(const TVec3& color) {
    // Without a current world, nothing is stored.
    if (TWorld* world = CurrentWorld()) world->AmbientLight = color;
}

} // namespace vantor
