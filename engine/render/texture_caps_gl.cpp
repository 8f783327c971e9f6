/*
 * Asks the driver about texture support and fills a TTextureCaps. Extension checks use the indexed
 * list when the driver offers it and fall back to the old single space-separated string otherwise.
 */
#include "render/texture_caps_gl.h"

#include "assets/texture_caps.h"
#include "platform/graphics.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace vantor {

namespace {

int Vendor() {
    const char* text = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
    // A null vendor string falls through to VENDOR_OTHER.
    const std::string vendor = text ? text : "";
    if (vendor.find("NVIDIA") != std::string::npos) return VENDOR_NVIDIA;
    if (vendor.find("ATI") != std::string::npos || vendor.find("AMD") != std::string::npos)
        return VENDOR_ATI;
    return VENDOR_OTHER;
}

} // namespace

bool HasGLExtension(const char* name) {
    if (!HasGLContext()) return false;
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    // glGetStringi is a GLEW function pointer and may be null on old drivers, which also take the
    // fallback.
    if (count > 0 && glGetStringi) {
        for (GLint i = 0; i < count; ++i) {
            const char* ext = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, i));
            if (ext && std::strcmp(ext, name) == 0) return true;
        }
        return false;
    }
    // Old drivers: one space-separated list.
    const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!list) return false;
    // Padding both strings with spaces matches whole entries only: "GL_EXT_foo" will not match
    // inside "GL_EXT_foo_bar".
    const std::string all = std::string(" ") + list + " ";
    return all.find(std::string(" ") + name + " ") != std::string::npos;
}

void QueryTextureCaps(TTextureCaps* caps) {
    caps->afilter = HasGLExtension("GL_EXT_texture_filter_anisotropic");
    // maxafilter is written only when the extension exists; otherwise it keeps its earlier value.
    if (caps->afilter) glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &caps->maxafilter);
    GLint value = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
    caps->maxsize = value;
    value = 0;
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &value);
    // Clamped to the 32 sampler names that TShaderReference::Initialize binds.
    caps->maxunits = std::min(32, static_cast<int>(value));
    caps->vendor = Vendor();
    caps->packedfloat = HasGLExtension("GL_EXT_packed_float");
}

} // namespace vantor
