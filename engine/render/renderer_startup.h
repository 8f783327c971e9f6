#pragma once
// The renderer's one-time set-up: driver checks, capability flags, resting
// GL state and the occlusion-query resources. Engine start-up runs it from
// InitializeRenderer, with the script host around it.

namespace vantor {

class TShader;
class TSurface;

// Set by the first start-up that finds a GL context.
extern int RendererInitialized;
// GL_EXT_draw_buffers2 is offered; logged, not used otherwise.
extern int DrawBuffers2Supported;

// Sets the renderer up once per process; true when this call did. A call
// without a GL context sets nothing up, so a later one can. A driver without
// GLSL 1.20 or 16 texture units raises the engine's run-time error.
bool SetUpRenderer();

// The occlusion-query program and the unit cube (positions only) it draws;
// null before the start-up.
TShader* RendererQueryShader();
TSurface* QueryCubeSurface();

// 1 NVIDIA, 2 ATI, 3 any other.
int GetGraphicsVendor();
// The leading number of a GL version string; 0 for none or null.
double ParseGLVersion(const char* text);

} // namespace vantor
