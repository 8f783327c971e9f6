/*
 * Detects the driver's shader capabilities and builds the lines put before every shader file.
 * DetectShaderCapabilities sets the three flags, and ShaderHeader reads them. A header built
 * before detection therefore gets a pass size of 1 and no instancing symbols.
 */
#include "assets/texture_caps.h"
#include "platform/graphics.h"
#include "render/shader.h"
#include "render/texture_caps_gl.h"

namespace vantor {

int MaxPassSize = 1;
int InstancingSupported = 0;
int ShaderModel4Supported = 0;

void DetectShaderCapabilities() {
    if (!HasGLContext()) return;
    ShaderModel4Supported = HasGLExtension("GL_EXT_gpu_shader4");
    InstancingSupported = HasGLExtension("GL_ARB_draw_instanced");
    // With instancing, the pass size is 64 on NVIDIA and 32 on other vendors; without instancing
    // it is 1.
    MaxPassSize = !InstancingSupported ? 1 : TextureVendor() == VENDOR_NVIDIA ? 64 : 32;
}

std::string ShaderHeader(const std::string& defines, int version) {
    // The definitions are pasted in unchanged, so they must end in a newline or the first VX_ line
    // joins their last line.
    std::string header = defines + "#define VX_MAX_PASS_SIZE " + std::to_string(MaxPassSize) + "\n";
    if (InstancingSupported) {
        header += "#define VX_INSTANCED\n";
        if (ShaderModel4Supported) header += "#define VX_SM4 \n";
    }
    // Placed in front of everything else, since GLSL requires "#version" before any other
    // directive.
    if (version != 0) header = "#version " + std::to_string(version) + "\n" + header;
    return header;
}

int ShaderModel4() {
    return ShaderModel4Supported;
}
int GetShaderModel() {
    return ShaderModel4Supported ? 4 : 3;
}

} // namespace vantor
