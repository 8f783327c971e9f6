/*
 * Creates, loads and queries textures through free functions that tolerate null handles. Created
 * textures pick a GL format from the engine format code and the driver's capabilities. Each
 * describes a single level with no bytes and uploads it, then hands out a handle as the first
 * user.
 */
#include "assets/texture_api.h"

#include "assets/texture_hooks.h"
#include "assets/texture_loader.h"
#include "runtime/error.h"

// For the GL enumerations a texture's description is written in.
#include <GL/glew.h>

namespace vantor {

namespace {

struct TEngineFormat {
    GLint internal;
    GLenum upload;
};

// False for packed floats the driver lacks.
bool EngineFormat(int code, TEngineFormat* out) {
    const bool nvidia = TextureVendor() == VENDOR_NVIDIA;
    switch (code) {
    case TEXTURE_LUMINANCE:
        *out = {GL_LUMINANCE8, GL_LUMINANCE};
        return true;
    case TEXTURE_ALPHA:
        *out = {GL_ALPHA8, GL_ALPHA};
        return true;
    case TEXTURE_RGB:
        *out = {GL_RGB8, GL_RGB};
        return true;
    case TEXTURE_RGBA:
        *out = {GL_RGBA8, GL_RGBA};
        return true;
    case TEXTURE_DEPTH:
        *out = {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT};
        return true;
    case TEXTURE_RGBA16F:
        *out = {GL_RGBA16F_ARB, GL_RGBA};
        return true;
    // On NVIDIA the format follows the shader model: LUMINANCE16F at model 4, RGBA32F otherwise.
    // Other vendors get LUMINANCE32F. This is the same choice the raw height-map loader makes.
    case TEXTURE_LUMINANCE32F:
        *out = {nvidia ? (TextureShaderModel() == 4 ? GL_LUMINANCE16F_ARB : GL_RGBA32F_ARB)
                       : GL_LUMINANCE32F_ARB,
                GL_LUMINANCE};
        return true;
    case TEXTURE_RGBA32F:
        *out = {GL_RGBA32F_ARB, GL_RGBA};
        return true;
    case TEXTURE_PACKEDFLOAT:
        *out = {GL_R11F_G11F_B10F_EXT, GL_RGBA};
        // The format is filled in either way; false makes CreateTexture return null.
        return PackedFloatSupported();
    case TEXTURE_DEPTH32:
        *out = {GL_DEPTH_COMPONENT32, GL_DEPTH_COMPONENT};
        return true;
    // Unlike TEXTURE_LUMINANCE32F, only NVIDIA at shader model 3 gets RGBA32F here. Model 4 and
    // other vendors get LUMINANCE32F.
    case TEXTURE_FLOATDATA:
        *out = {nvidia && TextureShaderModel() == 3 ? GL_RGBA32F_ARB : GL_LUMINANCE32F_ARB,
                GL_LUMINANCE};
        return true;
    default:
        RuntimeError("Invalid texture format specified.");
    }
}

} // namespace

Ref<TTexture> CreateTexture(int width, int height, int format) {
    // MaxTextureSize() is 0 without a GL context, so this check fails for every size then.
    if (width < 1 || height < 1 || width > MaxTextureSize() || height > MaxTextureSize())
        return nullptr;
    TEngineFormat f;
    if (!EngineFormat(format, &f)) return nullptr;
    // For example, 256 x 1 gives a 1D texture and 256 x 2 a 2D one.
    const GLenum target = height == 1 ? GL_TEXTURE_1D : GL_TEXTURE_2D;
    auto ref = MakeRef<TTextureReference>(target);
    ref->leformat = format;
    ref->format = f.internal;
    ref->_width = width;
    ref->_height = height;
    // No bytes: GL allocates the storage itself, the contents are undefined anyway.
    TTextureLevel level;
    level.width = width;
    level.height = height;
    level.dataformat = static_cast<int>(f.upload);
    ref->pixels.levels.push_back(level);
    ref->Upload();
    // This handle is the reference's first user; when it is released, Free drops the GPU object.
    Ref<TTexture> texture = ref->Instance();
    // Filter 2 is linear; SetFilter binds on unit 0 to apply it.
    texture->SetFilter(2);
    return texture;
}

Ref<TTexture> CreateCubemap(int width, int height) {
    if (width < 1 || height < 1 || width > MaxTextureSize() || height > MaxTextureSize())
        return nullptr;
    // Nothing is uploaded here: the faces arrive later through SetPixels with faces 0 to 5.
    Ref<TTexture> texture = MakeRef<TTextureReference>(GL_TEXTURE_CUBE_MAP)->Instance();
    texture->reference->_width = width;
    texture->reference->_height = height;
    // Clamp binds on unit 0, which applies the wrapping when a GPU object exists.
    texture->Clamp(1, 1, 1);
    return texture;
}

Ref<TTexture> LoadTexture(const std::string& path, int flags) {
    return LoadSharedAsset<TTextureReference, TTexture, TTextureLoader>(path, flags, "texture");
}

void BindTexture(TTexture* texture, int unit) {
    // A null texture goes to the renderer's unbind hook instead, when that hook is installed.
    if (texture) return texture->Bind(unit);
    if (TextureHooks().unbind) TextureHooks().unbind(unit);
}

void TextureFilter(TTexture* texture, int mode) {
    if (texture) texture->SetFilter(mode);
}
void ClampTexture(TTexture* texture, int x, int y, int z) {
    if (texture) texture->Clamp(x, y, z);
}
std::string TextureName(TTexture* texture) {
    return texture ? texture->Name() : std::string();
}
int TextureWidth(TTexture* texture) {
    return texture ? texture->Width(0) : 0;
}
int TextureHeight(TTexture* texture) {
    return texture ? texture->Height(0) : 0;
}
int TextureFormat(TTexture* texture) {
    return texture && texture->reference ? texture->reference->leformat : 0;
}
int SaveTexture(TTexture* texture, const std::string& path) {
    return texture ? texture->Save(path) : 0;
}
Ref<TPixmap> GetTexturePixels(TTexture* texture, int level, int face) {
    return texture ? texture->GetPixels(level, face) : nullptr;
}
void SetTexturePixels(TTexture* texture, const TPixmap& pixmap, int face, int level) {
    if (texture) texture->SetPixels(pixmap, face, level);
}

} // namespace vantor
