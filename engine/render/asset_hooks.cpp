#include "render/asset_hooks.h"

#include "assets/material_hooks.h"
#include "render/gpu_texture.h"
#include "render/material_state.h"
#include "render/shader.h"
#include "runtime/error.h"

namespace vantor {

namespace {

// A shader file that cannot be found raises the engine's run-time error; a
// material from outside data must not end the program, so it only fails.
TShader* LoadMaterialShader(const std::string& vertex, const std::string& fragment) {
    try {
        Ref<TShader> shader = LoadShader(vertex, fragment, "", 120);
        if (!shader) return nullptr;
        shader->AddRef(); // the caller's count
        return shader.get();
    } catch (const TRuntimeError&) {
        return nullptr;
    }
}

} // namespace

void InstallAssetHooks() {
    InstallGPUTextures();
    TMaterialHooks& hooks = MaterialHooks();
    hooks.enable = EnableMaterial;
    hooks.disable = DisableMaterial;
    hooks.loadShader = LoadMaterialShader;
    hooks.retainShader = [](TShader* shader) { shader->AddRef(); };
    // Qualified: a handle's own Release gives up its use of the program.
    hooks.releaseShader = [](TShader* shader) { shader->TObject::Release(); };
}

} // namespace vantor
