// Binding a surface's arrays and drawing it; uploads and releases.
#include "geometry/surface.h"

#include "platform/graphics.h"
#include "scene/world_api.h"

#include <GL/glew.h>

namespace vantor {

namespace {

// The renderer's choice of drawn-geometry counter.
int drawCounter = 0;

// Order in which attribute banks are enabled and disabled; bone banks are handled separately,
// after the index array.
constexpr int kDrawOrder[] = {ATTRIB_POSITION, ATTRIB_NORMAL,  ATTRIB_TEXCOORD0, ATTRIB_TEXCOORD1,
                              ATTRIB_COLOR,    ATTRIB_TANGENT, ATTRIB_BINORMAL};

void EnableArray(const Ref<TVertexArray>& a) {
    if (a) a->Enable();
}

void DisableArray(const Ref<TVertexArray>& a) {
    if (a) a->Disable();
}

} // namespace

// The kind chosen here is passed with every draw count from DrawMid.
void SetDrawnGeometryCounter(int kind) {
    drawCounter = kind;
}

// Only banks that exist are locked, plus the index array when present.
void TSurface::Lock() {
    for (int a = 0; a < ATTRIB_COUNT; ++a)
        if (const Ref<TVertexArray>& arr = Array(a)) arr->Lock();
    if (indicearray) indicearray->Lock();
}

void TSurface::Unlock() {
    for (int a = 0; a < ATTRIB_COUNT; ++a)
        if (const Ref<TVertexArray>& arr = Array(a)) arr->Unlock();
    if (indicearray) indicearray->Unlock();
}

// DrawBegin, DrawMid and DrawEnd must run in this order, as Draw does, so every enabled bank is
// disabled again.
void TSurface::DrawBegin() {
    for (int a : kDrawOrder)
        EnableArray(Array(a));
    if (indicearray) indicearray->Enable();
    EnableArray(boneindicearray);
    EnableArray(boneweightarray);
}

void TSurface::DrawMid() {
    // Without a GL context nothing is drawn and nothing is counted.
    if (!HasGLContext()) return;
    if (!indicearray) {
        // Unindexed surfaces draw CountVertices vertices with Mode and count vertices; indexed
        // ones count indices instead.
        glDrawArrays(Mode, 0, CountVertices());
        AddTrisRenderedVertices(drawCounter, CountVertices());
    } else {
        indicearray->Draw();
        AddTrisRenderedVertices(drawCounter, CountIndices());
    }
}

void TSurface::DrawEnd() {
    for (int a : kDrawOrder)
        DisableArray(Array(a));
    if (indicearray) indicearray->Disable();
    DisableArray(boneindicearray);
    DisableArray(boneweightarray);
}

void TSurface::Draw() {
    DrawBegin();
    DrawMid();
    DrawEnd();
}

// Shadows bind only positions, colours, bones and, when flag is set, the first texcoord set.
void TSurface::ShadowBegin(int flag) {
    EnableArray(vertexarray);
    if (indicearray) indicearray->Enable();
    EnableArray(colorarray);
    if (flag) EnableArray(texcoordarray[0]);
    EnableArray(boneindicearray);
    EnableArray(boneweightarray);
}

void TSurface::ShadowEnd() {
    DisableArray(vertexarray);
    if (indicearray) indicearray->Disable();
    DisableArray(colorarray);
    DisableArray(texcoordarray[0]);
    DisableArray(boneindicearray);
    DisableArray(boneweightarray);
}

} // namespace vantor
