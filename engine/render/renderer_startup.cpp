/*
 * Sets the renderer up once per process and owns the resources of the occlusion query.
 * SetUpRenderer runs its steps in a fixed order: log the driver strings, check the GLSL version,
 * set the resting GL state, and detect capabilities, which fills the shader flags that
 * ShaderHeader later reads. It then loads the query shader and a positions-only cube surface, and
 * binds the back buffer if no buffer is current. The query shader and cube live in function-local
 * statics, which RendererQueryShader and QueryCubeSurface hand out without adding a reference.
 */
#include "render/renderer_startup.h"

#include "assets/texture_caps.h"
#include "geometry/mesh.h"
#include "geometry/mesh_api.h"
#include "geometry/surface.h"
#include "platform/graphics.h"
#include "render/buffer.h"
#include "render/buffer_internal.h"
#include "render/shader.h"
#include "runtime/log.h"
#include "scene/entity_api.h"

#include <GL/glew.h>

#include <charconv>
#include <cstring>

namespace vantor {

int RendererInitialized = 0;
int DrawBuffers2Supported = 0;

namespace {

constexpr int kRequiredTextureUnits = 16;
constexpr const char* kDriverAdvice =
    "  Please update your graphics drivers or replace your hardware.";

// A function-local static, so the handle exists as soon as any caller asks for it, even before
// start-up has filled it.
Ref<TShader>& QueryShaderRef() {
    static Ref<TShader> shader;
    return shader;
}

Ref<TSurface>& QueryCubeRef() {
    static Ref<TSurface> surface;
    return surface;
}

std::string GLText(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    // glGetString can return null, for example on error, so the empty string keeps the
    // concatenations in LogDriver valid.
    return text ? text : "";
}

void LogDriver() {
    AppLog("OpenGL Version: " + GLText(GL_VERSION));
    AppLog("GLSL Version: " + GLText(GL_SHADING_LANGUAGE_VERSION));
    AppLog("Render device: " + GLText(GL_RENDERER));
    AppLog("Vendor: " + GLText(GL_VENDOR));
}

void CheckGLSLVersion() {
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION));
    // 1.195 and not 1.2: a version read as "1.20" must not fall below it.
    if (ParseGLVersion(text) < 1.195)
        AppLog(std::string("GLSL 1.20 is not supported.") + kDriverAdvice, LOG_ERROR);
}

void SetRestingState() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glAlphaFunc(GL_GREATER, 0.5f);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_NORMALIZE);
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

void DetectCapabilities() {
    DetectShaderCapabilities();
    DrawBuffers2Supported = HasGLExtension("GL_EXT_draw_buffers2");
    AppLog("DrawBuffers2 supported: " + std::to_string(DrawBuffers2Supported));
    // With 8 units, the error reads "16 texture units are required, 8 are supported." and start-up
    // carries on; the count line below is still logged.
    const int units = MaxTextureUnits();
    if (units < kRequiredTextureUnits)
        AppLog(std::to_string(kRequiredTextureUnits) + " texture units are required, " +
                   std::to_string(units) + " are supported." + kDriverAdvice,
               LOG_ERROR);
    AppLog(std::to_string(units) + " texture units supported.");
    AppLog("GPU instancing supported: " + std::to_string(InstancingSupported));
    if (InstancingSupported) AppLog("Max batch size: " + std::to_string(MaxPassSize));
    AppLog("Shader model 4.0 supported: " + std::to_string(ShaderModel4Supported));
    // Conditional rendering is not detected.
    AppLog("Conditional render supported: 0");
}

void LoadQueryResources() {
    // LoadShader's cache makes a repeated load share the program that is already compiled.
    QueryShaderRef() = LoadShader("abstract::query.vert", "", "", 120);
    if (!QueryShaderRef()) AppLog("Failed to load occlusion query shader.", LOG_ERROR);
    // The cube is built only once; a later call keeps the existing surface.
    if (QueryCubeRef()) return;
    TMesh* cube = CreateCube(nullptr);
    if (!cube) return;
    if (TSurface* surface = cube->GetSurface(1)) {
        QueryCubeRef() = surface;
        // The cube keeps only its positions, which is all the query shader reads.
        for (int attribute :
             {ATTRIB_NORMAL, ATTRIB_TEXCOORD0, ATTRIB_BINORMAL, ATTRIB_TANGENT, ATTRIB_COLOR})
            surface->Array(attribute) = nullptr;
    }
    // An empty list, so that freeing the mesh leaves the surface alive.
    cube->surfaces.clear();
    // The surface list was emptied first, so this frees the mesh but not the surface held in
    // QueryCubeRef.
    FreeEntity(cube);
}

} // namespace

bool SetUpRenderer() {
    // Without a context the flag stays 0 and the call returns false, so a later call with a
    // context still does the set-up.
    if (RendererInitialized || !HasGLContext()) return false;
    RendererInitialized = 1;

    AppLog("Vantor Engine 2.5");
    AppLog("Initializing Renderer...");
    // The extension loader was initialised when the display opened.
    LogDriver();
    CheckGLSLVersion();
    SetRestingState();
    DetectCapabilities();
    LoadQueryResources();
    // The projection stack is left as it is: nothing would pop a push made here.
    if (!BufferState().current) SetBuffer(BackBuffer());
    return true;
}

TShader* RendererQueryShader() {
    return QueryShaderRef().get();
}

TSurface* QueryCubeSurface() {
    return QueryCubeRef().get();
}

int GetGraphicsVendor() {
    return TextureVendor();
}

double ParseGLVersion(const char* text) {
    double version = 0;
    // The decimal point does not depend on the locale here.
    if (text) std::from_chars(text, text + std::strlen(text), version);
    return version;
}

} // namespace vantor
