#include "assets/texture.h"

#include "assets/image_save.h"
#include "assets/texture_caps.h"
#include "assets/texture_gl.h"
#include "platform/graphics.h"
#include "platform/notify.h"

namespace vantor {

namespace {

struct TUpload {
    GLint internal;
    GLenum data;
};

bool UploadFormat(int pixmapformat, TUpload* out) {
    switch (pixmapformat) {
    case PF_I8:
        *out = {GL_LUMINANCE, GL_LUMINANCE};
        return true;
    case PF_A8:
        *out = {GL_ALPHA, GL_ALPHA};
        return true;
    case PF_BGR888:
        *out = {GL_RGB, GL_BGR};
        return true;
    case PF_RGB888:
        *out = {GL_RGB, GL_RGB};
        return true;
    case PF_BGRA8888:
        *out = {GL_RGBA, GL_BGRA};
        return true;
    case PF_RGBA8888:
        *out = {GL_RGBA, GL_RGBA};
        return true;
    default:
        return false;
    }
}

struct TReadBack {
    int pixmapformat;
    GLenum data;
};

bool ReadBackFormat(int internal, TReadBack* out) {
    switch (internal) {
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
        return false;
    }
}

} // namespace

TTextureReference::TTextureReference(int target) : _target(target) {
    if (!HasGLContext()) return;
    GLuint id = 0;
    glGenTextures(1, &id);
    _index = static_cast<int>(id);
}

TTextureReference::~TTextureReference() {
    if (!name.empty()) Print("Deleting texture reference \"" + name + "\"");
    DeleteGLObjects();
}

TTextureReference* TTextureReference::Find(const std::string& key) {
    return TReferenceCache<TTextureReference>::Find(key);
}

Ref<TTexture> TTextureReference::Instance() {
    return MakeRef<TTexture>(this, 0);
}

void TTextureReference::Free() {
    if (!name.empty()) {
        // Said here: the name that identifies the texture goes now.
        Print("Deleting texture reference \"" + name + "\"");
        TReferenceCache<TTextureReference>::Remove(name, this);
        name.clear();
    }
    DeleteGLObjects();
}

void TTextureReference::DeleteGLObjects() {
    if (!HasGLContext()) return;
    for (int i = 0; i < 6; ++i) {
        GLuint fb = framebuffer[i], rb = renderbuffer[i];
        if (fb) glDeleteFramebuffersEXT(1, &fb);
        if (rb) glDeleteRenderbuffersEXT(1, &rb);
        framebuffer[i] = renderbuffer[i] = 0;
    }
    if (_index > 0) {
        GLuint id = _index;
        glDeleteTextures(1, &id);
    }
    _index = 0;
}

void TTextureReference::Bind(int unit) {
    if (!HasGLContext()) return;
    if (unit) glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(_target, _index);
    if (AFilterSupported())
        glTexParameteri(_target, GL_TEXTURE_MAX_ANISOTROPY_EXT, static_cast<int>(AFilterLevel()));
    switch (filter) {
    case 3:
        glTexParameteri(_target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(_target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        break;
    case 2:
        glTexParameteri(_target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(_target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        break;
    case 1:
        glTexParameteri(_target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(_target, GL_TEXTURE_MIN_FILTER,
                        TFilterMode() ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR);
        break;
    default:
        break;
    }
    const GLenum wraps[3] = {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R};
    for (int i = 0; i < 3; ++i)
        glTexParameteri(_target, wraps[i], clampmode[i] ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    if (unit) glActiveTexture(GL_TEXTURE0);
}

void TTextureReference::GenMipmaps() {
    if (!HasGLContext()) return;
    Bind(0);
    if (TextureVendor() == VENDOR_ATI)
        glTexParameteri(_target, GL_GENERATE_MIPMAP, 1);
    else if (glGenerateMipmapEXT)
        glGenerateMipmapEXT(_target);
}

void TTextureReference::SetPixels(const TPixmap& pixmap, int face, int level) {
    if (!HasGLContext()) return;
    Bind(0);
    _width = pixmap.width;
    _height = pixmap.height;
    TUpload up;
    if (!UploadFormat(pixmap.format, &up)) {
        Notify("Unknown pixmap format.", 1);
        return;
    }
    TPixelStore store(pixmap.pitch / BytesPerPixel(pixmap.format));
    format = up.internal;
    glTexImage2D(FaceTarget(_target, face), level, up.internal, pixmap.width, pixmap.height, 0,
                 up.data, GL_UNSIGNED_BYTE, pixmap.pixels.data());
    glFinish();
}

void TTexture::Free() {
    Release();
}

int TTexture::IsValid() {
    return reference && reference->refcount != 0 && reference->_index > 0;
}
int TTexture::Index() {
    return reference ? reference->_index : 0;
}
int TTexture::Target() {
    return reference ? reference->_target : 0;
}
int TTexture::Width(int) {
    return reference ? reference->_width : 0;
}
int TTexture::Height(int) {
    return reference ? reference->_height : 0;
}
std::string TTexture::Name() {
    return reference ? reference->name : std::string();
}

int TTexture::Format(int level) {
    if (!reference || !HasGLContext()) return 0;
    GLint internal = 0;
    glBindTexture(reference->_target, reference->_index);
    glGetTexLevelParameteriv(FaceTarget(reference->_target, 0), level, GL_TEXTURE_INTERNAL_FORMAT,
                             &internal);
    return internal;
}

int TTexture::Save(const std::string& path) {
    if (!IsSavableImagePath(path)) return 0;
    Ref<TPixmap> pixmap = GetPixels(0, 0);
    return pixmap ? SavePixmap(*pixmap, path) : 0;
}

void TTexture::SetFilter(int mode) {
    if (!reference) return;
    reference->filter = mode;
    reference->Bind(0);
}

void TTexture::Clamp(int x, int y, int z) {
    if (!reference) return;
    reference->clampmode[0] = x;
    reference->clampmode[1] = y;
    reference->clampmode[2] = z;
    reference->Bind(0);
}

void TTexture::SetPixels(const TPixmap& pixmap, int face, int level) {
    if (reference) reference->SetPixels(pixmap, face, level);
}

Ref<TPixmap> TTexture::GetPixels(int level, int face) {
    if (!reference || !HasGLContext()) return nullptr;
    reference->Bind(0);
    TReadBack rb;
    if (!ReadBackFormat(Format(level), &rb)) {
        Notify("Unknown texture format.", 1);
        return nullptr;
    }
    const GLenum target = FaceTarget(reference->_target, face);
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(target, level, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(target, level, GL_TEXTURE_HEIGHT, &h);
    if (w <= 0 || h <= 0) return nullptr;
    auto pixmap = MakeRef<TPixmap>(w, h, rb.pixmapformat);
    TPixelStore store(pixmap->width);
    glGetTexImage(target, level, rb.data, GL_UNSIGNED_BYTE, pixmap->pixels.data());
    glFinish();
    return pixmap;
}

void TTexture::GenMipMaps() {
    if (reference) reference->GenMipmaps();
}

void TTexture::Bind(int unit) {
    if (reference) reference->Bind(unit);
}

} // namespace vantor
