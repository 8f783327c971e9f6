#include "render/glow_draw.h"

#include "assets/material.h"
#include "math/vec3.h"
#include "math/vec4.h"
#include "platform/graphics.h"
#include "render/batch.h"
#include "render/camera_pass.h"
#include "render/material_state.h"
#include "render/shader.h"
#include "runtime/error.h"
#include "scene/camera.h"
#include "scene/world.h"

#include <GL/glew.h>

namespace vantor {

namespace {

TShader* GlowShader() {
    static Ref<TShader> shader;
    if (!shader) shader = LoadShader("abstract::corona.vert", "abstract::corona.frag", "", 120);
    if (!shader) RuntimeError("Failed to load shader.");
    return shader.get();
}

bool Answered(const std::unique_ptr<TQuery>& q) {
    return q && q->Available();
}

void StartPointQuery(TEntityQueries& q, const TVec3& p) {
    std::unique_ptr<TQuery> query = RecycledQuery(q);
    SetShader(QueryShader());
    query->DrawBegin();
    // DrawBegin leaves the depth test as it is: the point must be tested.
    glEnable(GL_DEPTH_TEST);
    // Two pixels wide and sized here, not by the shader or smoothing: a
    // one-pixel point falling on a pixel corner may cover no sample at all.
    GLfloat size = 1;
    glGetFloatv(GL_POINT_SIZE, &size);
    const GLboolean smooth = glIsEnabled(GL_POINT_SMOOTH);
    const GLboolean programSize = glIsEnabled(GL_VERTEX_PROGRAM_POINT_SIZE);
    glPointSize(2);
    glDisable(GL_POINT_SMOOTH);
    glDisable(GL_VERTEX_PROGRAM_POINT_SIZE);
    glBegin(GL_POINTS);
    glVertex3f(p.x, p.y, p.z);
    glEnd();
    glPointSize(size);
    if (smooth) glEnable(GL_POINT_SMOOTH);
    if (programSize) glEnable(GL_VERTEX_PROGRAM_POINT_SIZE);
    query->DrawEnd();
    SetShader(nullptr);
    PushQuery(q, std::move(query));
}

} // namespace

int PointVisible(TEntity& entity, TCamera& camera, const TVec3& point) {
    if (!HasGLContext() || NullDrawMode()) return 0;
    TCameraPass& pass = CameraPass(camera);
    TEntityQueries& q = pass.queries[&entity];
    q.lastpass = pass.passes;
    if (!q.entity) q.entity = &entity;
    if (entity.world) ++entity.world->queriesperformed;
    if (!q.newest) {
        StartPointQuery(q, point);
        return 0;
    }
    const bool newest = Answered(q.newest);
    TQuery* answer = newest ? q.newest.get() : Answered(q.older) ? q.older.get() : nullptr;
    if (!answer) return 0;
    const int visible = answer->GetResult() > 0 ? 1 : 0;

    if (newest) StartPointQuery(q, point);
    return visible;
}

void DrawGlowQuad(const TVec3& c, float r, const TVec4& color, TMaterial* material) {
    if (!HasGLContext() || NullDrawMode()) return;
    TShader* shader = GlowShader();
    SetShader(shader);
    const bool textured = material && material->reference && material->reference->texture[0];
    SetShaderInt(shader, "glowtextured", textured ? 1 : 0);
    if (material) EnableMaterial(*material);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // The glow adds to the albedo only: the normals below it stay.
    if (GLEW_EXT_draw_buffers2) glColorMaskIndexedEXT(1, GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    if (!material || !material->reference || material->reference->blendmode == 0) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    }
    glColor4f(color.x, color.y, color.z, color.w);
    // Every corner sits at the centre; the shader moves it out by the
    // offset in its texture coordinates, in the camera's view plane.
    static const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    glBegin(GL_QUADS);
    for (const auto& k : corners) {
        glTexCoord3f(k[0], k[1], r);
        glVertex3f(c.x, c.y, c.z);
    }
    glEnd();
    glDisable(GL_BLEND);
    if (GLEW_EXT_draw_buffers2) glColorMaskIndexedEXT(1, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    if (material) DisableMaterial(*material);
    glColor4f(1, 1, 1, 1);
    SetShader(nullptr);
}

} // namespace vantor
