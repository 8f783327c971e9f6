#pragma once
// The renderer's one-time set-up, run by the first world's constructor:
// driver checks, capability flags, resting GL state, the occlusion-query
// resources, the script host and the start scripts.

#include <string>

namespace vantor {

class TShader;
class TSurface;

// Set by the first start-up that finds a GL context.
extern int RendererInitialized;
// GL_EXT_draw_buffers2 is offered; logged, not used otherwise.
extern int DrawBuffers2Supported;

// Creates the script host, then sets the renderer up once per process. A
// call without a GL context sets nothing up, so a later world can. Returns
// 0; a driver without GLSL 1.20 or 16 texture units raises the engine's
// run-time error.
int InitializeRenderer();

// The occlusion-query program and the unit cube (positions only) it draws;
// null before the start-up.
TShader* RendererQueryShader();
TSurface* QueryCubeSurface();

// 1 NVIDIA, 2 ATI, 3 any other.
int GetGraphicsVendor();
// The leading number of a GL version string; 0 for none or null.
double ParseGLVersion(const char* text);
// Executable's folder + "/Scripts/start".
std::string StartScriptFolder();

} // namespace vantor
