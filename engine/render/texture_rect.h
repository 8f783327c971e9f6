#pragma once
// Replacing part of a texture from a larger image kept in system memory,
// for data mirrored on the GPU and edited a few texels at a time.

namespace vantor {

class TTexture;

// How the image's texels are laid out.
enum TTexelLayout {
    TEXELS_LUMINANCE8,  // one byte
    TEXELS_LUMINANCE16, // one unsigned 16-bit value, read as value / 65535
    TEXELS_RGBA8,       // four bytes
};

// Replaces texels (x, y) ... (x + w - 1, y + h - 1) of level 0 with those of
// an image `rowlength` texels wide whose first texel is at `image`. Nothing
// happens without a GL object or for an empty rectangle.
void UploadTextureRect(TTexture& texture, int x, int y, int w, int h, int rowlength,
                       TTexelLayout layout, const void* image);

} // namespace vantor
