#pragma once
// The procedural interface to textures.

#include "assets/pixmap.h"
#include "assets/texture.h"
#include "assets/texture_caps.h"

#include <string>

namespace vantor {

// Engine format codes of CreateTexture.
enum TTextureFormat {
    TEXTURE_LUMINANCE = 1,
    TEXTURE_ALPHA = 2,
    TEXTURE_RGB = 3,
    TEXTURE_RGBA = 4,
    TEXTURE_DEPTH = 5,
    TEXTURE_RGBA16F = 6,
    TEXTURE_LUMINANCE32F = 7,
    TEXTURE_RGBA32F = 8,
    TEXTURE_PACKEDFLOAT = 9,
    TEXTURE_DEPTH32 = 10,
    TEXTURE_FLOATDATA = 11,
};

// An empty texture (contents undefined until written); 1D when height is 1.
// Null when a side exceeds MaxTextureSize() (so always without a GL
// context) or for packed floats the driver lacks. An unknown format code
// raises the run-time error "Invalid texture format specified.".
Ref<TTexture> CreateTexture(int width, int height, int format = TEXTURE_RGBA);
// A cube map clamped on every axis; its faces are filled later.
Ref<TTexture> CreateCubemap(int width, int height);

// With a null texture, unbinds every texture target of the unit.
void BindTexture(TTexture* texture, int unit = 0);
void TextureFilter(TTexture* texture, int mode);
void ClampTexture(TTexture* texture, int x, int y, int z = 0);
std::string TextureName(TTexture* texture);
int TextureWidth(TTexture* texture);
int TextureHeight(TTexture* texture);
// The engine format code given to CreateTexture (0 for loaded textures).
int TextureFormat(TTexture* texture);
int SaveTexture(TTexture* texture, const std::string& path);
Ref<TPixmap> GetTexturePixels(TTexture* texture, int level = 0, int face = 0);
void SetTexturePixels(TTexture* texture, const TPixmap& pixmap, int face = 0, int level = 0);

} // namespace vantor
