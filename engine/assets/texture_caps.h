#pragma once
// Process-wide texture settings and the driver's texture capabilities.
// The renderer answers the capabilities (TextureHooks().queryCaps) the first
// time they are needed with a GL context; the answers are then kept.

namespace vantor {

enum { VENDOR_NVIDIA = 1, VENDOR_ATI = 2, VENDOR_OTHER = 3 };

// What the driver says; these values stand while there is no GL context.
struct TTextureCaps {
    int afilter = 0;      // anisotropic filtering offered
    float maxafilter = 1; // its largest level
    int maxsize = 0;      // largest side
    int maxunits = 0;     // texture image units, at most 32
    int vendor = VENDOR_OTHER;
    int packedfloat = 0; // GL_EXT_packed_float offered
};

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
// 1 when the driver takes packed floats (TEXTURE_PACKEDFLOAT).
int PackedFloatSupported();
// 4 when shader-model-4 rendering is on, else 3. The renderer turns it on.
int TextureShaderModel();
void SetTextureShaderModel(int model);

} // namespace vantor
