/*
 * Draws particle quads through the material's shader, or through the shared particle shader when
 * the material has none. The particle count, rotation, cycle, tick and radii go in as uniforms.
 * The vertex arrays carry each vertex's centre and corner code, its colour and its velocity. The
 * material's GL state is switched on around the draw and off afterwards.
 */
#include "render/particle_draw.h"

#include "assets/material.h"
#include "platform/graphics.h"
#include "render/batch.h"
#include "render/material_state.h"
#include "render/shader.h"
#include "runtime/log.h"

#include <GL/glew.h>

namespace vantor {

TShader* ParticleShader() {
    static Ref<TShader> shader;
    // A failed load leaves shader null, so loading is tried again on the next call.
    if (!shader)
        shader = LoadShader("abstract::particles.vert", "abstract::particles.frag", "", 120);
    return shader.get();
}

void DrawParticleQuads(const TParticleQuads& q, TMaterial& material) {
    if (!HasGLContext() || NullDrawMode() || q.particles < 1 || !q.positions || !q.colors ||
        !q.velocities)
        return;
    TShader* shader = material.GetShader(0);
    if (!shader) shader = ParticleShader();
    if (!shader) return AppLog("Particle shader does not exist.", LOG_ERROR);
    SetShader(shader);
    SetShaderFloat(shader, "rotationoffset", q.rotationoffset);
    SetShaderFloat(shader, "particlecount", float(q.particles));
    SetShaderFloat(shader, "rotationspeed", q.rotationspeed);
    SetShaderFloat(shader, "particlecycle", q.cycle);
    SetShaderFloat(shader, "particletick", q.tick);
    const float radii[2] = {q.radius1, q.radius2};
    SetShaderVec2(shader, "particleradius", radii);
    EnableMaterial(material);

    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glClientActiveTexture(GL_TEXTURE0);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(4, GL_FLOAT, 0, q.positions);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, q.colors);
    // Velocities travel as three-component texture coordinates on unit 0.
    glTexCoordPointer(3, GL_FLOAT, 0, q.velocities);
    const int vertices = q.particles * 4;
    // The order is used only when it indexes every vertex. For example, 10 particles need exactly
    // 40 indices; any other size falls back to storage order.
    if (q.order && int(q.order->size()) == vertices)
        glDrawElements(GL_QUADS, vertices, GL_UNSIGNED_INT, q.order->data());
    else
        glDrawArrays(GL_QUADS, 0, vertices);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);

    DisableMaterial(material);
    // Drawing with the colour array enabled leaves the current colour undefined, so it is reset to
    // white.
    glColor4f(1, 1, 1, 1);
    SetShader(nullptr);
}

} // namespace vantor
