/*
 * Keeps process-wide texture settings in one static struct. Capability queries are answered from a
 * cached TTextureCaps that the renderer's queryCaps hook fills.
 */
#include "assets/texture_caps.h"

#include "assets/texture_hooks.h"
#include "platform/graphics.h"

#include <algorithm>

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

const TTextureCaps& Caps() {
    static const TTextureCaps none;
    static TTextureCaps caps;
    static bool asked = false;
    // Without a context or hook, the defaults are returned and asked stays false, so the query
    // still runs once a context exists.
    if (!HasGLContext() || !TextureHooks().queryCaps) return none;
    if (!asked) {
        TextureHooks().queryCaps(&caps);
        asked = true;
    }
    return caps;
}

} // namespace

TTextureHooks& TextureHooks() {
    static TTextureHooks hooks;
    return hooks;
}

int AFilterSupported() {
    return Caps().afilter;
}

float MaxAFilter() {
    // Without anisotropic filtering the maximum is 1, so AFilter only accepts levels up to 1 and
    // stores each as 1.
    return AFilterSupported() ? Caps().maxafilter : 1;
}

void AFilter(float level) {
    // For example, with a maximum of 16, AFilter(32) is ignored and AFilter(0.5) stores 1.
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
    return Caps().maxunits;
}

int MaxTextureSize() {
    return Caps().maxsize;
}

int TextureVendor() {
    return Caps().vendor;
}

int PackedFloatSupported() {
    return Caps().packedfloat;
}

int TextureShaderModel() {
    return S().shadermodel;
}
void SetTextureShaderModel(int model) {
    S().shadermodel = model;
}

} // namespace vantor
