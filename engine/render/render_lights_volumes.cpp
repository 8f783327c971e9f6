// Point and spot lights of the lighting pass, drawn as volumes (face
// pyramids, cones) whose far side is depth-tested against the scene.
#include "assets/texture_api.h"
#include "render/camera_pass.h"
#include "render/light_point.h"
#include "render/light_spot.h"
#include "render/light_volumes.h"
#include "render/render_lights_internal.h"
#include "render/shader.h"
#include "render/surface_draw.h"

#include <GL/glew.h>

namespace vantor {

namespace {

// hasmap: the light's shadow map exists (shadows are looked up only then).
TShaderReference* UseVolumeProgram(TLightingPass& pass, TLight& light, int lighttexture,
                                   bool hasmap) {
    // Unlike the directional pass, a volume writes background whenever the G-buffer has glow.
    TLightShaderSwitches s = LightSwitches(pass, light, lighttexture);
    s.inversesquare = light.inversesquarefalloff;
    s.writebackground = pass.glow;
    // Without shadow casting or a map, the quality-0 variant is used and no shadow lookup happens.
    const int quality = light.castshadows && hasmap ? pass.quality : 0;
    return UseProgram(GetLightShader(light.style, quality, s));
}

// Uploads the light position in camera space. Without a program, nothing is set.
void SetPosition(TShaderReference* p, const TLight& light, const TCamera& camera) {
    if (p && p->uniform_lightposition0)
        p->uniform_lightposition0->SetVec3(
            TFormPoint(light.GetMatrix().Translation(), nullptr, &camera.GetMatrix()).Pointer());
}

// Draws volume under model, showing its far side.
void DrawVolume(const TLightVolume& volume, const TMat4& model, const TCamera& camera) {
    // The winding that makes the volume's far side front-facing is picked from the volume and the
    // full modelview, so back-face culling keeps only the far side.
    glFrontFace(FarSideFrontFace(volume, camera.modelviewmatrix.Times(model)));
    glPushMatrix();
    glMultMatrixf(model.Pointer());
    DrawSurfaceMid(*volume.surface);
    glPopMatrix();
}

void DrawPointLight(TLightingPass& pass, TPointLight& light, const TLightVolume& pyramid) {
    const TCamera& camera = *pass.camera;
    // Face 0's light texture is bound here. Faces 1 to 5 bind their own slot inside the loop.
    const int lighttexture = BindLightTexture(light, 0);
    TTexture* face0 =
        light.faceshadowbuffer[0] ? light.faceshadowbuffer[0]->depthbuffer.get() : nullptr;
    TShaderReference* p = UseVolumeProgram(pass, light, lighttexture, face0 != nullptr);
    LoadLightParameters(light);
    if (p && face0) {
        SetShadowMapUniforms(*p, light, face0->Width(), face0->Height(), true);
        SetShadowDepthUniforms(*p, light, 1);
    }
    // With GEQUAL, a far-side fragment passes only where the stored scene depth is at or in front
    // of it. Only pixels whose scene point lies no farther than the volume's far side get lit.
    glDepthFunc(GL_GEQUAL);
    SetPosition(p, light, camera);
    const float r = light.range;
    const TVec3 position = light.GetMatrix().Translation();
    for (int face = 0; face < 6; ++face) {
        // Each face binds its own shadow depth to unit 4 when its buffer exists. When it does not,
        // the previous face's depth stays bound.
        if (TBuffer* b = light.faceshadowbuffer[face].get())
            BindTexture(b->depthbuffer, UNIT_SHADOWMAP);
        if (face > 0) BindLightTexture(light, face);
        const TMat4 rotation = PointLightFaceRotation(face);
        if (p && p->uniform_lightdirection)
            p->uniform_lightdirection->SetVec3(PointLightFace(face).direction.Pointer());
        if (p) SetLightMatrix(p->uniform_lightmatrix0, rotation.Inverse(), camera);
        // The pyramid's base (z = -1, half-size 0.5) spans the face's view at range.
        const TMat4 model = MatrixFromAxes(rotation.I().Scale(2 * r), rotation.J().Scale(2 * r),
                                           rotation.K().Scale(-r), position);
        DrawVolume(pyramid, model, camera);
    }
}

void DrawSpotLight(TLightingPass& pass, TSpotLight& light, const TLightVolume& cone) {
    const TCamera& camera = *pass.camera;
    const int lighttexture = BindLightTexture(light, 0);
    if (light.shadowmap) BindTexture(light.shadowmap, UNIT_SHADOWMAP);
    TShaderReference* p = UseVolumeProgram(pass, light, lighttexture, bool(light.shadowmap));
    LoadLightParameters(light);
    if (p) {
        if (light.shadowmap) {
            SetShadowMapUniforms(*p, light, light.shadowmap->Width(), light.shadowmap->Height(),
                                 true);
            SetShadowDepthUniforms(*p, light, 1);
        }
        if (p->uniform_lightdirection)
            p->uniform_lightdirection->SetVec3(
                TFormVector(light.GetMatrix().K(), nullptr, &camera.GetMatrix()).Pointer());
        const float cosines[2] = {Cos(light.innerconeangle), Cos(light.outerconeangle)};
        if (p->uniform_coneanglecos) p->uniform_coneanglecos->SetVec2(cosines);
        const float angles[2] = {light.innerconeangle, light.outerconeangle};
        if (p->uniform_coneangle) p->uniform_coneangle->SetVec2(angles);
    }
    glDepthFunc(GL_GEQUAL);
    SetPosition(p, light, camera);
    // The projection matrix is recomputed only when the frame has shadow quality or a light
    // texture is bound.
    if (p && (pass.quality > 0 || lighttexture)) {
        light.CalculateProjectionMatrix();
        SetLightMatrix(p->uniform_lightmatrix0, light.projectionMatrix[0].Inverse(), camera);
    }
    DrawVolume(cone, QueryGeometryMatrix(light), camera);
}

// Runs draw for every light of queue with the volume's arrays enabled.
template <class T, class F>
void ForEachVolume(const std::vector<TEntity*>& queue, const TLightVolume& volume, F draw) {
    // With no surface, nothing is drawn for any light in the queue.
    if (!volume.surface) return;
    // The volume's arrays are set up once around the whole queue rather than once per light.
    DrawSurfaceBegin(*volume.surface);
    for (TEntity* e : queue)
        draw(*static_cast<T*>(e));
    DrawSurfaceEnd(*volume.surface);
}

} // namespace

void DrawPointLights(TLightingPass& pass) {
    const TLightVolume& pyramid = PointPyramidVolume();
    // Draws the camera's point light queue, each light as six pyramids sharing one volume.
    ForEachVolume<TPointLight>(CameraPass(*pass.camera).PointLightDrawQueue, pyramid,
                               [&](TPointLight& l) { DrawPointLight(pass, l, pyramid); });
}

void DrawSpotLights(TLightingPass& pass) {
    const TLightVolume& cone = SpotConeVolume();
    ForEachVolume<TSpotLight>(CameraPass(*pass.camera).SpotLightDrawQueue, cone,
                              [&](TSpotLight& l) { DrawSpotLight(pass, l, cone); });
}

} // namespace vantor
