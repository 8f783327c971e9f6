/*
 * Builds texture references and the handles that share them. Pixel levels are appended to the
 * reference's pixels and passed to the renderer's GPU object by Upload, which then drops them.
 * Every GPU call is skipped while there is no GPU object, so the CPU-side description stays
 * usable. Handle methods check for a released reference first.
 */
#include "assets/texture.h"

#include "assets/image_save.h"
#include "assets/texture_hooks.h"
#include "platform/notify.h"

// For the GL enumerations a texture's description is written in.
#include <GL/glew.h>

namespace vantor {

namespace {

struct TUpload {
    GLint internal;
    GLenum data;
};

// Maps a pixmap format to the GL internal format and the data format of its upload. Any other
// format gives false, and SetPixels then notifies and adds no level.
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

// The pixmap's rows, tightly packed, as one level.
void AddLevel(const TPixmap& pixmap, GLenum dataformat, int face, int level,
              TTexturePixels* pixels) {
    // For a 4 x 2 RGBA8888 pixmap, row is 16 bytes and size is 32. The rows are appended at the
    // current end of the bytes, which becomes the level's offset.
    const size_t row = static_cast<size_t>(pixmap.width) * BytesPerPixel(pixmap.format);
    TTextureLevel l;
    l.face = face;
    l.level = level;
    l.width = pixmap.width;
    l.height = pixmap.height;
    l.dataformat = static_cast<int>(dataformat);
    l.offset = pixels->bytes.size();
    l.size = row * pixmap.height;
    for (int y = 0; y < pixmap.height; ++y)
        pixels->bytes.append(reinterpret_cast<const char*>(pixmap.Row(y)), row);
    // A level set again replaces the one waiting.
    std::erase_if(pixels->levels,
                  [&](const TTextureLevel& old) { return old.face == face && old.level == level; });
    pixels->levels.push_back(l);
}

} // namespace

TTextureReference::TTextureReference(int target) : _target(target) {
    if (TextureHooks().create) gpu = TextureHooks().create(target);
}

TTextureReference::~TTextureReference() {
    // Free clears the name after printing, so a reference that went through Free prints nothing
    // here.
    if (!name.empty()) Print("Deleting texture reference \"" + name + "\"");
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
    // Resetting the pointer destroys the GPU object, which the renderer frees in its destructor.
    gpu = nullptr;
    pixels = {};
}

void TTextureReference::Upload() {
    if (!gpu) return;
    gpu->Upload(*this, pixels);
    // Reached only after a GPU object took the levels. Without one, Upload returned early and the
    // levels wait.
    pixels = {};
}

void TTextureReference::Bind(int unit) {
    if (gpu) gpu->Bind(*this, unit);
}

void TTextureReference::GenMipmaps() {
    if (gpu) gpu->GenMipmaps(*this);
}

void TTextureReference::SetPixels(const TPixmap& pixmap, int face, int level) {
    // The sides are recorded before the format check, so they change even when the format is
    // rejected.
    _width = pixmap.width;
    _height = pixmap.height;
    TUpload up;
    if (!UploadFormat(pixmap.format, &up)) {
        Notify("Unknown pixmap format.", 1);
        return;
    }
    format = up.internal;
    AddLevel(pixmap, up.data, face, level, &pixels);
    Upload();
}

void TTexture::Free() {
    // Release clears reference, so every later call on this handle returns 0 or null, or does
    // nothing.
    Release();
}

int TTexture::IsValid() {
    // Valid only while the reference has users and its GPU object has a nonzero GL name. A texture
    // made without a GL context is therefore never valid.
    return reference && reference->refcount != 0 && reference->Index() > 0;
}
int TTexture::Index() {
    return reference ? reference->Index() : 0;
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
    return reference && reference->gpu ? reference->gpu->LevelFormat(*reference, level) : 0;
}

int TTexture::Save(const std::string& path) {
    if (!IsSavableImagePath(path)) return 0;
    Ref<TPixmap> pixmap = GetPixels(0, 0);
    return pixmap ? SavePixmap(*pixmap, path) : 0;
}

void TTexture::SetFilter(int mode) {
    if (!reference) return;
    reference->filter = mode;
    // Binding on unit 0 applies the new filter on the GPU object. Without one, only the stored
    // value changes.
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
    if (!reference || !reference->gpu) return nullptr;
    return reference->gpu->ReadPixels(*reference, level, face);
}

void TTexture::GenMipMaps() {
    if (reference) reference->GenMipmaps();
}

void TTexture::Bind(int unit) {
    if (reference) reference->Bind(unit);
}

} // namespace vantor
