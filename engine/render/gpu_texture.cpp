/*
 * Backs the engine's texture objects with GL texture names. InstallGPUTextures puts the GL create,
 * unbind and capability functions into the texture hook table. Each TGLTexture then owns one GL
 * name and does uploads, binding with filter and wrap settings, mipmap generation and read-back
 * through it. Upload binds to unit 0, sends every stored level, compressed or not, and then limits
 * sampling to the levels present. ReadPixels asks GL for the level's internal format and size, and
 * reads the level back into a new pixmap of a matching format.
 */
#include "render/gpu_texture.h"

#include "assets/texture.h"
#include "assets/texture_caps.h"
#include "assets/texture_hooks.h"
#include "platform/graphics.h"
#include "platform/notify.h"
#include "render/gpu_texture_gl.h"
#include "render/texture_caps_gl.h"

namespace vantor {

namespace {

// How a stored format is read back: the pixmap format to allocate and the GL format to request.
struct TReadBack {
    int pixmapformat;
    GLenum data;
};

bool ReadBackFormat(int internal, TReadBack* out) {
    switch (internal) {
    // GL decompresses the compressed formats on read-back, so each maps to its uncompressed
    // layout; RGB DXT1 maps to RGB and the alpha DXT formats map to RGBA.
    case GL_ALPHA:
    case GL_ALPHA8:
        *out = {PF_A8, GL_ALPHA};
        return true;
    case GL_RGB:
    case GL_RGB8:
    case GL_COMPRESSED_RGB_S3TC_DXT1_EXT:
        *out = {PF_RGB888, GL_RGB};
        return true;
    case GL_RGBA:
    case GL_RGBA8:
    case GL_COMPRESSED_RGBA_S3TC_DXT1_EXT:
    case GL_COMPRESSED_RGBA_S3TC_DXT3_EXT:
    case GL_COMPRESSED_RGBA_S3TC_DXT5_EXT:
        *out = {PF_RGBA8888, GL_RGBA};
        return true;
    case GL_LUMINANCE:
    case GL_LUMINANCE8:
        *out = {PF_I8, GL_LUMINANCE};
        return true;
    // GL reads depth only as depth.
    case GL_DEPTH_COMPONENT:
    case GL_DEPTH_COMPONENT24:
    case GL_DEPTH_COMPONENT32:
        *out = {PF_I8, GL_DEPTH_COMPONENT};
        return true;
    default:
        // Any other internal format is refused, and ReadPixels reports it.
        return false;
    }
}

void UploadLevel(const TTextureReference& texture, const TTextureLevel& level,
                 const uint8_t* data) {
    const GLenum target = FaceTarget(texture._target, level.face);
    if (level.compressed) {
        // Compressed data is sent as it is, with its byte size, under the texture's own internal
        // format.
        glCompressedTexImage2D(target, level.level, texture.format, level.width, level.height, 0,
                               static_cast<GLsizei>(level.size), data);
        return;
    }
    TPixelStore store(level.width);
    // A 1D texture takes no height, so it needs its own call.
    if (target == GL_TEXTURE_1D)
        glTexImage1D(target, level.level, texture.format, level.width, 0, level.dataformat,
                     level.datatype, data);
    else
        glTexImage2D(target, level.level, texture.format, level.width, level.height, 0,
                     level.dataformat, level.datatype, data);
}

class TGLTexture : public TGPUTexture {
  public:
    explicit TGLTexture(GLuint name) : name_(name) {}
    ~TGLTexture() override {
        if (HasGLContext()) glDeleteTextures(1, &name_);
    }

    int Index() const override { return static_cast<int>(name_); }

    void Upload(const TTextureReference& texture, const TTexturePixels& pixels) override {
        if (!HasGLContext()) return;
        Bind(texture, 0);
        const auto* bytes = reinterpret_cast<const uint8_t*>(pixels.bytes.data());
        for (const TTextureLevel& level : pixels.levels)
            UploadLevel(texture, level, level.size ? bytes + level.offset : nullptr);
        // With five levels, for example, sampling is limited to levels 0..4, so a chain without
        // its smallest levels is still complete.
        if (texture.levelcount > 0) {
            glTexParameteri(texture._target, GL_TEXTURE_BASE_LEVEL, 0);
            glTexParameteri(texture._target, GL_TEXTURE_MAX_LEVEL, texture.levelcount - 1);
        }
    }

    void Bind(const TTextureReference& texture, int unit) override {
        if (!HasGLContext()) return;
        const GLenum target = texture._target;
        // Unit 0 is taken to be active already; any other unit is selected only for this call, and
        // unit 0 is restored after.
        if (unit) glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(target, name_);
        // Anisotropy is set on every bind, so a change of the global level takes effect at the
        // next bind.
        if (AFilterSupported())
            glTexParameteri(target, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                            static_cast<int>(AFilterLevel()));
        // Filter 3 is nearest, 2 is linear without mipmaps, and 1 is mipmapped; any other value
        // leaves the texture's filters as they were.
        switch (texture.filter) {
        case 3:
            glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            break;
        case 2:
            glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            break;
        case 1:
            glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(target, GL_TEXTURE_MIN_FILTER,
                            TFilterMode() ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR);
            break;
        default:
            break;
        }
        ApplyTextureWrap(texture, nullptr);
        if (unit) glActiveTexture(GL_TEXTURE0);
    }

    void GenMipmaps(const TTextureReference& texture) override {
        if (!HasGLContext()) return;
        Bind(texture, 0);
        // On VENDOR_ATI the automatic-generation parameter is set; otherwise glGenerateMipmapEXT
        // is called when that entry point exists, and nothing happens when it does not.
        if (TextureVendor() == VENDOR_ATI)
            glTexParameteri(texture._target, GL_GENERATE_MIPMAP, 1);
        else if (glGenerateMipmapEXT)
            glGenerateMipmapEXT(texture._target);
    }

    int LevelFormat(const TTextureReference& texture, int level) override {
        if (!HasGLContext()) return 0;
        GLint internal = 0;
        glBindTexture(texture._target, name_);
        // The internal format is read from face 0 and then used for every face.
        glGetTexLevelParameteriv(FaceTarget(texture._target, 0), level, GL_TEXTURE_INTERNAL_FORMAT,
                                 &internal);
        return internal;
    }

    Ref<TPixmap> ReadPixels(const TTextureReference& texture, int level, int face) override {
        if (!HasGLContext()) return nullptr;
        Bind(texture, 0);
        TReadBack rb;
        if (!ReadBackFormat(LevelFormat(texture, level), &rb)) {
            Notify("Unknown texture format.", 1);
            return nullptr;
        }
        const GLenum target = FaceTarget(texture._target, face);
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(target, level, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(target, level, GL_TEXTURE_HEIGHT, &h);
        // A level that does not exist reports zero size, and the result is null.
        if (w <= 0 || h <= 0) return nullptr;
        auto pixmap = MakeRef<TPixmap>(w, h, rb.pixmapformat);
        TPixelStore store(pixmap->width);
        // Every format is read as unsigned bytes, which fits the one-byte channels of the pixmap
        // formats chosen above.
        glGetTexImage(target, level, rb.data, GL_UNSIGNED_BYTE, pixmap->pixels.data());
        glFinish();
        return pixmap;
    }

  private:
    GLuint name_;
};

// The argument is unused; without a context no name is made and the caller gets null.
std::unique_ptr<TGPUTexture> CreateGLTexture(int) {
    if (!HasGLContext()) return nullptr;
    GLuint name = 0;
    glGenTextures(1, &name);
    return std::make_unique<TGLTexture>(name);
}

void UnbindTextures(int unit) {
    if (!HasGLContext()) return;
    glActiveTexture(GL_TEXTURE0 + unit);
    // All four targets on the unit are cleared, whatever kind of texture was bound there, and then
    // unit 0 is selected again.
    for (GLenum target : {GL_TEXTURE_1D, GL_TEXTURE_2D, GL_TEXTURE_3D, GL_TEXTURE_CUBE_MAP})
        glBindTexture(target, 0);
    glActiveTexture(GL_TEXTURE0);
}

} // namespace

void ApplyTextureWrap(const TTextureReference& texture, const int* extra) {
    const GLenum wraps[3] = {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R};
    for (int axis = 0; axis < 3; ++axis) {
        // extra can force clamping on an axis with the value 1, but it never forces repeat over
        // the texture's own clamp.
        const bool clamp = texture.clampmode[axis] || (extra && extra[axis] == 1);
        glTexParameteri(texture._target, wraps[axis], clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    }
}

// Replaces whatever the create, unbind and queryCaps hooks held before.
void InstallGPUTextures() {
    TTextureHooks& hooks = TextureHooks();
    hooks.create = CreateGLTexture;
    hooks.unbind = UnbindTextures;
    hooks.queryCaps = QueryTextureCaps;
}

} // namespace vantor
