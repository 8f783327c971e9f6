// Billboard atlases and billboard surfaces on the GL side.
#include "render/billboard_render.h"

#include "assets/material.h"
#include "assets/texture.h"
#include "geometry/surface.h"
#include "platform/graphics.h"
#include "render/batch.h"
#include "render/buffer.h"
#include "render/material_state.h"
#include "render/shader.h"
#include "render/surface_draw.h"

#include <GL/glew.h>

#include <algorithm>

namespace vantor {

namespace {

// Pixel side of each view's square in the atlas; the offsets in kViews are multiples of it.
constexpr int kViewSize = 256;

struct TAtlasView {
    // The view's lower-left corner in atlas pixels, and the angles given to FromYawPitchRoll.
    int x, y;
    float yaw, pitch;
};

// Four side views along the bottom row, top and bottom above them.
constexpr TAtlasView kViews[6] = {{0, 0, 0, 0},     {256, 0, 90, 0}, {512, 0, 180, 0},
                                  {768, 0, 270, 0}, {0, 256, 0, 90}, {256, 256, 0, 270}};

// Loaded on first call and kept in a static. A failed load leaves the ref null, so the next call
// tries again.
TShader* AtlasShader() {
    static Ref<TShader> shader;
    if (!shader)
        shader =
            LoadShader("abstract::billboard_atlas.vert", "abstract::billboard_atlas.frag", "", 120);
    return shader.get();
}

TShader* BillboardShader() {
    static Ref<TShader> shader;
    if (!shader)
        shader = LoadShader("abstract::billboard.vert",
                            "abstract::mesh_diffuse_bumpmap_specular.frag", "", 120);
    return shader.get();
}

TShader* GuideShader() {
    static Ref<TShader> shader;
    if (!shader) shader = LoadShader("abstract::guide.vert", "abstract::guide.frag", "", 120);
    return shader.get();
}

// Starts from the first non-null surface's box and widens it with each later one. Null entries are
// skipped; with none left, the default box is what gets updated.
TAABB UnionBox(const std::vector<TSurface*>& surfaces) {
    TAABB box;
    bool first = true;
    for (TSurface* s : surfaces) {
        if (!s) continue;
        if (first)
            box = s->aabb;
        else
            box.Add(s->aabb);
        first = false;
    }
    box.Update();
    return box;
}

// The view's model-view: the inverse of its rotation with the y axis turned
// over, then z mirrored, so that the picture lies the way the billboard
// quads read it.
void LoadViewMatrix(const TAtlasView& v) {
    TMat4 r = TMat4::FromYawPitchRoll(v.yaw, v.pitch, 0);
    r.jx = -r.jx, r.jy = -r.jy, r.jz = -r.jz;
    glLoadIdentity();
    glScalef(1, 1, -1);
    glMultMatrixf(r.Inverse().Pointer());
}

// The material is enabled around the one draw. hastexture is 1 only when the material's reference
// has a texture on unit 0. Without a shader, the surface is drawn with whatever program is bound.
void DrawAtlasSurface(TSurface& s, TShader* shader, const TMat4& placement) {
    TMaterial* material = s.material.get();
    if (material) EnableMaterial(*material);
    const bool textured =
        material && material->reference && material->reference->DrawTexture(0) != nullptr;
    if (shader) {
        SetShader(shader);
        SetShaderInt(shader, "hastexture", textured ? 1 : 0);
        SetShaderMat4(shader, "instancematrix", placement.Pointer());
    }
    DrawSurface(s);
    if (material) DisableMaterial(*material);
}

} // namespace

float BillboardHalfSize(const std::vector<TSurface*>& surfaces) {
    const TAABB box = UnionBox(surfaces);
    // Example: a union box 2 × 6 × 4 gives a half size of 3.
    return std::max({box.x1 - box.x0, box.y1 - box.y0, box.z1 - box.z0}) / 2;
}

bool RenderBillboardTextures(const std::vector<TSurface*>& surfaces, TTexture& colour,
                             TTexture& normal) {
    if (!HasGLContext()) return false;
    // The caller's buffer is held here and made current again before returning.
    Ref<TBuffer> remembered(CurrentBuffer());
    Ref<TBuffer> atlas = CreateBuffer(kBillboardAtlasWidth, kBillboardAtlasHeight, BUFFER_DEPTH);
    if (!atlas) return false;
    // Attributes and both matrix stacks are pushed so the camera pass's state survives; they are
    // popped in reverse order at the end.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    SetColorBuffer(atlas.get(), &colour, 0);
    SetColorBuffer(atlas.get(), &normal, 1);
    SetBuffer(atlas.get());

    const TAABB box = UnionBox(surfaces);
    // The floor keeps the orthographic volume from collapsing when the box is flat or empty.
    const float h = std::max(BillboardHalfSize(surfaces), 1e-4f);
    TMat4 placement = TMat4::Identity();
    // The translation moves the union box's centre to the origin, so a ±h orthographic view around
    // the origin frames it from every side.
    placement.tx = -box.cx, placement.ty = -box.cy, placement.tz = -box.cz;
    // The instance colour slots: white.
    placement.iw = placement.jw = placement.kw = 1;
    TShader* shader = AtlasShader();

    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 0);
    // glClear is not limited by the viewport, so the whole atlas is cleared once before the views
    // are drawn.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const TAtlasView& v : kViews) {
        glViewport(v.x, v.y, kViewSize, kViewSize);
        glMatrixMode(GL_PROJECTION);
        // Example: h = 3 gives −3..3 across and −6..6 in depth, which leaves room for the box's
        // diagonal.
        glLoadMatrixf(TMat4::FromOrtho(-h, h, -h, h, -2 * h, 2 * h).Pointer());
        glMatrixMode(GL_MODELVIEW);
        LoadViewMatrix(v);
        for (TSurface* s : surfaces)
            if (s) DrawAtlasSurface(*s, shader, placement);
    }
    SetShader(nullptr);
    SetBuffer(remembered.get());
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
    return true;
}

int DrawBillboardSurfaces(const std::vector<TSurface*>& surfaces, TTexture* colour,
                          TTexture* normal, float meshrange, float viewrange) {
    // No surfaces gives 0. Without a context, or in null draw mode, every surface is counted as
    // drawn.
    if (surfaces.empty()) return 0;
    if (!HasGLContext() || NullDrawMode()) return int(surfaces.size());
    // Atlases that could not be made leave nothing to show.
    if (!colour || !normal) return 0;
    TShader* shader = BillboardShader();
    if (!shader) return 0;
    SetShader(shader);
    const float range[2] = {meshrange, viewrange};
    SetShaderVec2(shader, "billboardviewrange", range);
    if (colour) colour->Bind(0);
    if (normal) normal->Bind(1);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_ALPHA_TEST);
    // Fragments with alpha at or below 0.5 are discarded, so only covered atlas texels show.
    glAlphaFunc(GL_GREATER, 0.5f);
    glDisable(GL_CULL_FACE);
    // Entries are dereferenced without a null check, so every entry must be non-null.
    for (TSurface* s : surfaces)
        DrawSurface(*s);
    // Culling is set back to enabled, whatever it was before the call.
    glEnable(GL_CULL_FACE);
    glDisable(GL_ALPHA_TEST);
    SetShader(nullptr);
    return int(surfaces.size());
}

void DrawGuideBox(const TAABB& box) {
    if (!HasGLContext() || NullDrawMode()) return;
    SetShader(GuideShader());
    glColor4f(0, 1, 0, 1);
    const float x[2] = {box.x0, box.x1}, y[2] = {box.y0, box.y1}, z[2] = {box.z0, box.z1};
    glBegin(GL_LINES);
    // Each (a, b) pair gives one edge along each axis: 4 pairs × 3 = the box's 12 edges.
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b) {
            glVertex3f(x[0], y[a], z[b]), glVertex3f(x[1], y[a], z[b]);
            glVertex3f(x[a], y[0], z[b]), glVertex3f(x[a], y[1], z[b]);
            glVertex3f(x[a], y[b], z[0]), glVertex3f(x[a], y[b], z[1]);
        }
    glEnd();
    SetShader(nullptr);
    // The colour goes back to white so later fixed-function drawing is not tinted green.
    glColor4f(1, 1, 1, 1);
}

} // namespace vantor
