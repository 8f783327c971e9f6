// Shadow buffers of each light kind, and the shadow passes that fill them.
#include "geometry/mesh.h"
#include "platform/graphics.h"
#include "render/camera_pass.h"
#include "render/camera_render.h"
#include "render/light_directional.h"
#include "render/light_directional_cache.h"
#include "render/light_point.h"
#include "render/light_spot.h"
#include "render/render_world.h"
#include "render/shader_environment.h"
#include "render/visibility.h"
#include "scene/world.h"

#include <GL/glew.h>

namespace vantor {

namespace {

// These are depth-compare shadow buffers. The color variant adds a color attachment for lights
// with SHADOW_COLOR.
constexpr int kDepthCompare = BUFFER_SHADOW | BUFFER_DEPTH;
constexpr int kDepthCompareColor = kDepthCompare | BUFFER_COLOR0;

// Whether the driver can render a square map of this edge.
bool WithinLimits(int edge) {
    if (edge <= 0) return false;
    if (!HasGLContext()) return true;
    GLint texture = 0, renderbuffer = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE_EXT, &renderbuffer);
    return edge <= texture && edge <= renderbuffer;
}

// Buffers are only made with a context; without one the first render makes them.
bool Make(Ref<TBuffer>& buffer, int edge, int flags) {
    // With no context this reports success but leaves buffer unchanged, which can mean null.
    // Callers must therefore check the buffer itself afterwards.
    if (!HasGLContext()) return true;
    buffer = CreateBuffer(edge, edge, flags);
    if (buffer && buffer->depthbuffer) buffer->depthbuffer->Clamp(1, 1, 1);
    return bool(buffer);
}

} // namespace

// For each face: a depth buffer, a static cache buffer when SHADOW_CACHE is set, and a color
// buffer when SHADOW_COLOR is set. The function returns false at the first buffer that cannot be
// made, and faces made before that keep their buffers.
bool TPointLight::CreateShadowmap() {
    const int s = shadowMapResolution;
    if (!WithinLimits(s)) return false;
    for (int face = 0; face < 6; ++face) {
        if (!Make(faceshadowbuffer[face], s, kDepthCompare)) return false;
        if ((castshadows & SHADOW_CACHE) && !Make(facestaticshadowbuffer[face], s, kDepthCompare))
            return false;
        if ((castshadows & SHADOW_COLOR) && !Make(shadowbuffer2[face], s, kDepthCompareColor))
            return false;
    }
    return true;
}

bool TSpotLight::CreateShadowmap() {
    const int s = shadowMapResolution;
    if (!WithinLimits(s) || !Make(shadowbuffer, s, kDepthCompare)) return false;
    // shadowmap refers to the depth attachment of the buffer just made.
    if (shadowbuffer) shadowmap = shadowbuffer->depthbuffer;
    if ((castshadows & SHADOW_CACHE) && !Make(staticshadowbuffer, s, kDepthCompare)) return false;
    return !(castshadows & SHADOW_COLOR) || Make(shadowbuffer2[0], s, kDepthCompareColor);
}

// The atlas edge is twice the resolution, so each of the four stages gets an s-by-s quadrant. The
// stage cache is reset before anything can fail, so depth kept for an old atlas is dropped even if
// no new atlas is made.
bool TDirectionalLight::CreateShadowmap() {
    const int s = shadowMapResolution;
    stagecache.reset(); // a new atlas holds nothing yet
    if (!WithinLimits(2 * s) || !Make(shadowbuffer, 2 * s, kDepthCompare)) return false;
    if (shadowbuffer) shadowmap = shadowbuffer->depthbuffer;
    if (!(castshadows & SHADOW_COLOR)) return true;
    if (!Make(shadowbuffer2[0], 2 * s, kDepthCompareColor)) return false;
    if (shadowbuffer2[0] && shadowbuffer2[0]->colorbuffer[0])
        shadowbuffer2[0]->colorbuffer[0]->SetFilter(2);
    return true;
}

// The kept-depth buffer has the atlas's own edge, so stage quadrants line up texel for texel.
bool TDirectionalLight::MakeStageCacheBuffer() {
    return Make(staticshadowbuffer, 2 * shadowMapResolution, kDepthCompare);
}

// clsmode is swapped in only for CameraDrawBegin and then restored, so the light's own setting
// survives. Culling and LOD use the viewer's position, not the light's.
void TLight::BeginShadowPass(TCamera* viewer, TBuffer* target, int clear) {
    target->MakeCurrent();
    cullposition = viewer->GetPosition(1);
    LODPosition = *cullposition;
    const int keep = clsmode;
    clsmode = clear;
    CameraDrawBegin(*this);
    clsmode = keep;
}

void TLight::ShadowPass(TCamera* viewer, TBuffer* target, int clear) {
    if (!target) return;
    BeginShadowPass(viewer, target, clear);
    CameraDrawMid(*this);
    CameraDrawEnd(*this);
}

// A mesh is queued only if its castshadows shares a bit with staticmode. Invalid meshes, hidden
// meshes and meshes culled by the light's view are skipped.
void TLight::QueueAffectedMeshes() {
    for (TMesh* mesh : affectedMeshes) {
        if (!mesh->valid || mesh->Hidden() || !(mesh->castshadows & staticmode)) continue;
        if (CullsAABB(mesh->aabb)) continue;
        DrawEntity(mesh, this, 0);
    }
}

// Directional lights always render. Point and spot lights render only with pending
// drawShadowNeeded bits. The current buffer and the raw GL framebuffer binding are saved first,
// and restored only if some light drew.
void RenderLightShadows(TCamera* viewer) {
    if (FrameShadowQuality() <= 0 || !HasGLContext()) return;
    TCameraPass& p = CameraPass(*viewer);
    Ref<TBuffer> back = CurrentBuffer();
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &framebuffer);
    const TShaderEnvironment env = ShaderEnvironment();
    bool drawn = false;
    auto render = [&](TEntity* e, bool always) {
        auto* light = static_cast<TLight*>(e);
        if (!light->castshadows || !(always || light->drawShadowNeeded)) return;
        light->RenderShadow(viewer);
        drawn = true;
    };
    for (TEntity* e : p.DirectionalLightDrawQueue)
        render(e, true);
    for (TEntity* e : p.PointLightDrawQueue)
        render(e, false);
    for (TEntity* e : p.SpotLightDrawQueue)
        render(e, false);
    if (!drawn) return;
    // If the saved engine buffer owns the bound framebuffer, it is made current. Otherwise the raw
    // id is rebound, and the saved buffer size is put back into the shader environment.
    if (back && back->framebuffer == framebuffer) {
        back->MakeCurrent();
    } else {
        // Drawing into a framebuffer the engine did not make.
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
        ShaderEnvironment().bufferwidth = env.bufferwidth;
        ShaderEnvironment().bufferheight = env.bufferheight;
    }
    // The lights' passes switched the current camera, so the viewer is made current again.
    SetCurrentCamera(viewer);
}

} // namespace vantor
