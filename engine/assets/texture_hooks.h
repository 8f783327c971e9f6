#pragma once
// What textures need of the renderer. It installs these when the engine
// starts; until then (and without a GL context) textures live in CPU memory
// only.

#include "assets/texture_caps.h"

#include <memory>

namespace vantor {

class TGPUTexture;

struct TTextureHooks {
    // The GPU object of a new texture of a GL target; null without a GL context.
    std::unique_ptr<TGPUTexture> (*create)(int target) = nullptr;
    // Unbinds every texture target of a unit.
    void (*unbind)(int unit) = nullptr;
    // Asked once, with a GL context.
    void (*queryCaps)(TTextureCaps* caps) = nullptr;
};

TTextureHooks& TextureHooks();

} // namespace vantor
