#pragma once
// Drawing a surface: binding its arrays, the draw call, and unbinding them.
// Begin, Mid and End are apart so that batches draw many instances between.

namespace vantor {

class TSurface;

// Which drawn-geometry counter (0 or 1, see TrisRendered) surface draws add to.
void SetDrawnGeometryCounter(int kind);

void DrawSurface(TSurface& surface);
void DrawSurfaceBegin(TSurface& surface);
void DrawSurfaceMid(TSurface& surface);
void DrawSurfaceEnd(TSurface& surface);
// Shadow passes bind positions, colours and (flag set) the first texture coordinates.
void ShadowSurfaceBegin(TSurface& surface, int flag);
void ShadowSurfaceEnd(TSurface& surface);
// Makes the buffers of a locked surface now rather than at its first draw.
void UploadSurface(TSurface& surface);

} // namespace vantor
