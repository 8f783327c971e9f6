// Drawing one batch: material state, shader, then instanced passes of at
// most MaxPassSize instances, or one draw per instance.
#include "assets/material.h"
#include "assets/texture.h"
#include "geometry/surface.h"
#include "platform/graphics.h"
#include "render/batch.h"
#include "render/bone_texture.h"
#include "render/shader.h"
#include "render/surface_draw.h"
#include "runtime/error.h"
#include "scene/world.h"
#include "scene/world_api.h"

#include <GL/glew.h>

#include <algorithm>

namespace vantor {

void CountBatchDrawCall();

namespace {

Ref<TShader> LoadDefault(const char* vert, const char* frag) {
    Ref<TShader> shader = LoadShader(vert, frag, "", 120);
    // A missing built-in shader raises the engine's run-time error instead of returning null.
    if (!shader) RuntimeError("Failed to load shader.");
    return shader;
}

TShader* DefaultShader(bool shadowPass) {
    // Each is loaded once, on the first pass of its kind, and kept for the process; the shadow one
    // has an empty fragment path.
    static Ref<TShader> DefaultMeshShader, DefaultShadowShader;
    if (shadowPass) {
        if (!DefaultShadowShader)
            DefaultShadowShader = LoadDefault("abstract::mesh_shadow.vert", "");
        return DefaultShadowShader.get();
    }
    if (!DefaultMeshShader)
        DefaultMeshShader = LoadDefault("abstract::mesh.vert", "abstract::mesh.frag");
    return DefaultMeshShader.get();
}

TMaterialReference* MaterialOf(const TSurface& surface) {
    return surface.material ? surface.material->reference.get() : nullptr;
}

void DrawInstancedElements(TSurface& surface, int count) {
    if (TElementArray* indices = surface.indicearray.get())
        glDrawElementsInstancedARB(surface.Mode, indices->Count(), GL_UNSIGNED_SHORT,
                                   indices->gpu ? nullptr : indices->data.data(), count);
    else
        glDrawArraysInstancedARB(surface.Mode, 0, surface.CountVertices(), count);
}

// Material state of a pass; false when the material draws nothing there.
bool BeginMaterial(TSurface& surface, bool shadowPass) {
    TMaterialReference* m = MaterialOf(surface);
    // A surface without a material draws in both passes with default state.
    if (!m) return true;
    if (!shadowPass) {
        if (m->invisible) return false;
        surface.material->Enable();
        return true;
    }
    // In the shadow pass Enable is never called; only the texture and colour for a shadow shader
    // with a fragment stage and the two switches below are applied.
    if (!m->castshadows) return false;
    if (m->shadowshader && !m->shadowshader->reference->fragpath.empty()) {
        if (TTexture* t = m->DrawTexture(0)) t->Bind(0);
        glColor4fv(m->color.Pointer());
    }
    // EndMaterial restores culling and Draw restores the depth mask.
    if (!m->cullface) glDisable(GL_CULL_FACE);
    if (!m->depthmask) glDepthMask(GL_FALSE);
    return true;
}

void EndMaterial(TSurface& surface, bool shadowPass) {
    TMaterialReference* m = MaterialOf(surface);
    if (!m) return;
    if (!shadowPass)
        surface.material->Disable();
    else if (!m->cullface)
        glEnable(GL_CULL_FACE);
}

} // namespace

bool TBatch::UseInstancing(const TSurface& surface) const {
    const TMaterialReference* m = MaterialOf(surface);
    // Skinned surfaces need bones per instance and callbacks run per instance, so both fall back
    // to one draw per instance.
    return !surface.boneindicearray && InstancingSupported && !(m && m->DrawCallback);
}

void TBatch::Draw(TSurface* surface, bool shadowPass) {
    if (instance_count == 0 || !surface) return;
    const bool instanced = UseInstancing(*surface);
    const int passSize = instanced ? std::max(MaxPassSize, 1) : 1;
    // Ceiling division: 250 instances with a pass size of 100 give 3 calls, and the fallback's
    // size of 1 gives one per instance.
    const int calls = (instance_count + passSize - 1) / passSize;
    TWorld* world = CurrentWorld();
    if (world) {
        ++world->BatchesDrawn;
        ++world->stats_batchesdrawn;
        world->BatchPassesDrawn += calls;
    }
    // Statistics and call counts are kept without GL so the CPU side can still be measured.
    if (NullDrawMode() || !HasGLContext()) {
        for (int i = 0; i < calls; ++i)
            CountBatchDrawCall();
        return;
    }
    // Returns before any shader or surface setup, so nothing needs ending; the world statistics
    // above are already counted.
    if (!BeginMaterial(*surface, shadowPass)) return;
    TMaterialReference* m = MaterialOf(*surface);
    TShader* shader = m ? surface->material->GetShader(shadowPass) : nullptr;
    // The built-in shader stands in when the material has none for this pass.
    if (!shader) shader = DefaultShader(shadowPass);
    SetShader(shader);
    TShaderReference& program = *shader->reference;
    shadowPass ? ShadowSurfaceBegin(*surface, m && m->shadowshader ? 1 : 0)
               : DrawSurfaceBegin(*surface);
    if (instanced) {
        const int indices =
            surface->indicearray ? surface->CountIndices() : surface->CountVertices();
        AddTrisRenderedVertices(shadowPass ? 1 : 0, indices * instance_count);
        for (int first = 0; first < instance_count; first += passSize) {
            const int count = std::min(passSize, instance_count - first);
            // Uploads this pass's block of matrices; the offset tells the shader where the block
            // starts, so the second pass of 100 gets 100.
            if (program.uniform_instancematrix)
                program.uniform_instancematrix->SetMat4(&instanceMatrix[size_t(first) * 16], count);
            if (program.uniform_instanceoffset) program.uniform_instanceoffset->SetInt(first);
            DrawInstancedElements(*surface, count);
            CountBatchDrawCall();
        }
    } else {
        SetDrawnGeometryCounter(shadowPass ? 1 : 0);
        for (int i = 0; i < instance_count; ++i) {
            if (program.uniform_instancematrix)
                program.uniform_instancematrix->SetMat4(&instanceMatrix[size_t(i) * 16], 1);
            if (program.uniform_instanceoffset) program.uniform_instanceoffset->SetInt(i);
            // Bone matrices are uploaded only here, as skinned surfaces never instance.
            if (const float* bones = instanceAnimMatrixArray[i])
                UploadBoneMatrices(program, bones, surface->bonecount);
            // The callback runs before each instance is drawn.
            if (m && m->DrawCallback) m->DrawCallback(surface->material.get());
            DrawSurfaceMid(*surface);
            CountBatchDrawCall();
        }
        SetDrawnGeometryCounter(0);
    }
    shadowPass ? ShadowSurfaceEnd(*surface) : DrawSurfaceEnd(*surface);
    EndMaterial(*surface, shadowPass);
    // Reset every time, since BeginMaterial may have stopped depth writes and set a colour.
    glDepthMask(GL_TRUE);
    glColor4f(1, 1, 1, 1);
}

} // namespace vantor
