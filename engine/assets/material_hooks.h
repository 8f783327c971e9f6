#pragma once
// What materials need of the renderer: the GL state of drawing with a
// material and the shaders that ".mat" files name. The renderer installs
// these when the engine starts; until then materials are data only.

#include <string>

namespace vantor {

class TMaterial;
class TShader;

struct TMaterialHooks {
    // Sets and resets the GL state of drawing with the material.
    void (*enable)(TMaterial& material) = nullptr;
    void (*disable)(TMaterial& material) = nullptr;
    // The program of a ".mat" shader line, holding one count for the caller;
    // null when it cannot be loaded.
    TShader* (*loadShader)(const std::string& vertex, const std::string& fragment) = nullptr;
    // Count a material's hold on a shader.
    void (*retainShader)(TShader* shader) = nullptr;
    void (*releaseShader)(TShader* shader) = nullptr;
};

TMaterialHooks& MaterialHooks();

} // namespace vantor
