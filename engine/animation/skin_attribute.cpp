/*
 * Registers a callback that reports the bone-index attribute location of the current shader, or -1
 * when there is no shader, program or attribute.
 */
#include "animation/skin_attribute.h"

#include "geometry/vertex_array.h"
#include "render/shader.h"

namespace vantor {

namespace {

int CurrentBoneIndexAttribute() {
    const TShader* shader = GetShader();
    const TShaderReference* program = shader ? shader->reference.get() : nullptr;
    return program && program->attribute_boneindices ? program->attribute_boneindices->index : -1;
}

} // namespace

void InstallSkinAttribute() {
    // The function-local static runs the registration only on the first call.
    static const bool installed = (SetBoneIndexAttributeSource(&CurrentBoneIndexAttribute), true);
    (void)installed;
}

} // namespace vantor
