#include "assets/shader_slot.h"

#include "assets/material_hooks.h"

namespace vantor {

TMaterialHooks& MaterialHooks() {
    static TMaterialHooks hooks;
    return hooks;
}

TShaderSlot& TShaderSlot::Reset(TShader* shader) {
    const TMaterialHooks& hooks = MaterialHooks();
    // Count the new one first: setting the shader the slot holds must not free it.
    if (shader && hooks.retainShader) hooks.retainShader(shader);
    Adopt(shader);
    return *this;
}

void TShaderSlot::Adopt(TShader* shader) {
    TShader* old = shader_;
    shader_ = shader;
    if (old && MaterialHooks().releaseShader) MaterialHooks().releaseShader(old);
}

} // namespace vantor
