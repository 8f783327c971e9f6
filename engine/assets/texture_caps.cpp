#include "assets/texture_caps.h"

#include "platform/graphics.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace vantor {

namespace {

struct TSettings {
    float anisotropy = 1;
    int trilinear = 0;
    int quality = 1;
    int shadermodel = 3;
};

TSettings& S() {
    static TSettings settings;
    return settings;
}

// Cached answers of one driver; a negative value is not asked yet.
struct TCaps {
    int afilter = -1;
    float maxafilter = -1;
    int maxsize = -1;
    int vendor = -1;
};

TCaps& Caps() {
    static TCaps caps;
    return caps;
}

} // namespace

bool HasGLExtension(const char* name) {
    if (!HasGLContext()) return false;
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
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
    const std::string all = std::string(" ") + list + " ";
    return all.find(std::string(" ") + name + " ") != std::string::npos;
}

int AFilterSupported() {
    if (!HasGLContext()) return 0;
    if (Caps().afilter < 0) Caps().afilter = HasGLExtension("GL_EXT_texture_filter_anisotropic");
    return Caps().afilter;
}

float MaxAFilter() {
    if (!AFilterSupported()) return 1;
    if (Caps().maxafilter < 0) {
        GLfloat value = 1;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &value);
        Caps().maxafilter = value;
    }
    return Caps().maxafilter;
}

void AFilter(float level) {
    if (level <= MaxAFilter()) S().anisotropy = std::max(1.0f, level);
}
float AFilterLevel() {
    return S().anisotropy;
}

void TFilter(int mode) {
    S().trilinear = mode;
}
int TFilterMode() {
    return S().trilinear;
}

void SetTextureQuality(int quality) {
    S().quality = quality;
}
int TextureQuality() {
    return S().quality;
}

int MaxTextureUnits() {
    if (!HasGLContext()) return 0;
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
    return std::min(32, static_cast<int>(units));
}

int MaxTextureSize() {
    if (!HasGLContext()) return 0;
    if (Caps().maxsize < 0) {
        GLint size = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
        Caps().maxsize = size;
    }
    return Caps().maxsize;
}

int TextureVendor() {
    if (!HasGLContext()) return VENDOR_OTHER;
    if (Caps().vendor < 0) {
        const char* text = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
        const std::string vendor = text ? text : "";
        Caps().vendor =
            vendor.find("NVIDIA") != std::string::npos ? VENDOR_NVIDIA
            : vendor.find("ATI") != std::string::npos || vendor.find("AMD") != std::string::npos
                ? VENDOR_ATI
                : VENDOR_OTHER;
    }
    return Caps().vendor;
}

int TextureShaderModel() {
    return S().shadermodel;
}
void SetTextureShaderModel(int model) {
    S().shadermodel = model;
}

} // namespace vantor
