#pragma once
// The GL side of textures: the texture objects, their uploads, binds and
// read-backs (see TGPUTexture).

namespace vantor {

class TTextureReference;

// Fills TextureHooks(): textures get GL objects from now on.
void InstallGPUTextures();

// Wraps the texture bound on the active unit by its clamp flags; extra
// clamp flags (a material's, 1 clamps) add to them.
void ApplyTextureWrap(const TTextureReference& texture, const int* extra);

} // namespace vantor
