#pragma once
// Process-wide texture settings and the driver's texture capabilities.
// Capabilities are asked once per GL context and then cached.

namespace vantor {

enum { VENDOR_NVIDIA = 1, VENDOR_ATI = 2, VENDOR_OTHER = 3 };

// 1 when the driver offers anisotropic filtering.
int AFilterSupported();
// 1 without anisotropic filtering, else the driver's largest anisotropy.
float MaxAFilter();
// Sets the anisotropy applied on every bind, when the driver allows it.
void AFilter(float level);
float AFilterLevel();
// Trilinear (1) or nearest-mip (0) blending for mipmapped filtering.
void TFilter(int mode);
int TFilterMode();
// 1 uploads every DDS level; q > 1 drops the q - 1 largest levels of large
// textures.
void SetTextureQuality(int quality);
int TextureQuality();
int MaxTextureUnits();
// 0 without a GL context.
int MaxTextureSize();
// From the driver's vendor string.
int TextureVendor();
// 4 when shader-model-4 rendering is on, else 3. The renderer turns it on.
int TextureShaderModel();
void SetTextureShaderModel(int model);
// Whether the driver lists a GL extension.
bool HasGLExtension(const char* name);

} // namespace vantor
