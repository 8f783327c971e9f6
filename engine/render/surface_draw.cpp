// Binding a surface's arrays and drawing it.
#include "render/surface_draw.h"

#include "geometry/surface.h"
#include "platform/graphics.h"
#include "render/gpu_arrays.h"
#include "scene/world_api.h"

#include <GL/glew.h>

namespace vantor {

namespace {

// The renderer's choice of drawn-geometry counter.
int drawCounter = 0;

// The vertex arrays in binding order; ForEachDrawnArray then adds the index and bone arrays.
constexpr int kDrawOrder[] = {ATTRIB_POSITION, ATTRIB_NORMAL,  ATTRIB_TEXCOORD0, ATTRIB_TEXCOORD1,
                              ATTRIB_COLOR,    ATTRIB_TANGENT, ATTRIB_BINORMAL};

// Null arrays are skipped, so a surface lacking an attribute binds and unbinds without special
// cases.
void Enable(const Ref<TVertexArray>& a) {
    if (a) EnableArray(*a);
}

void Disable(const Ref<TVertexArray>& a) {
    if (a) DisableArray(*a);
}

void Enable(const Ref<TElementArray>& indices) {
    if (indices) EnableIndices(*indices);
}

void Disable(const Ref<TElementArray>& indices) {
    if (indices) DisableIndices(*indices);
}

// Every array a draw binds, in binding order; f is called with each slot.
template <class F> void ForEachDrawnArray(TSurface& s, F&& f) {
    for (int a : kDrawOrder)
        f(s.Array(a));
    f(s.indicearray);
    f(s.boneindicearray);
    f(s.boneweightarray);
}

} // namespace

// Later surface draws add their vertex or index counts to this counter.
void SetDrawnGeometryCounter(int kind) {
    drawCounter = kind;
}

void DrawSurfaceBegin(TSurface& s) {
    ForEachDrawnArray(s, [](auto& array) { Enable(array); });
}

void DrawSurfaceMid(TSurface& s) {
    // Without a context nothing is drawn and nothing is counted.
    if (!HasGLContext()) return;
    if (!s.indicearray) {
        // Unindexed surfaces draw every vertex from 0 in s.Mode and count vertices; indexed
        // surfaces count indices instead.
        glDrawArrays(s.Mode, 0, s.CountVertices());
        AddTrisRenderedVertices(drawCounter, s.CountVertices());
    } else {
        DrawIndices(*s.indicearray);
        AddTrisRenderedVertices(drawCounter, s.CountIndices());
    }
}

void DrawSurfaceEnd(TSurface& s) {
    // Unbinds the same set of arrays Begin bound.
    ForEachDrawnArray(s, [](auto& array) { Disable(array); });
}

void DrawSurface(TSurface& s) {
    DrawSurfaceBegin(s);
    DrawSurfaceMid(s);
    DrawSurfaceEnd(s);
}

void ShadowSurfaceBegin(TSurface& s, int flag) {
    // Shadow passes bind no normals, tangents or binormals.
    Enable(s.vertexarray);
    Enable(s.indicearray);
    Enable(s.colorarray);
    if (flag) Enable(s.texcoordarray[0]);
    Enable(s.boneindicearray);
    Enable(s.boneweightarray);
}

void ShadowSurfaceEnd(TSurface& s) {
    Disable(s.vertexarray);
    Disable(s.indicearray);
    Disable(s.colorarray);
    // End takes no flag, so it always disables the first texture coordinates.
    Disable(s.texcoordarray[0]);
    Disable(s.boneindicearray);
    Disable(s.boneweightarray);
}

// Vertex arrays first, then the indices.
void UploadSurface(TSurface& s) {
    for (int a = 0; a < ATTRIB_COUNT; ++a)
        if (const Ref<TVertexArray>& arr = s.Array(a)) UploadArray(*arr);
    if (s.indicearray) UploadIndices(*s.indicearray);
}

} // namespace vantor
