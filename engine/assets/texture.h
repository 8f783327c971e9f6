#pragma once
// Textures: one GL texture object per TTextureReference, shared by the
// TTexture handles that callers hold.

#include "assets/pixmap.h"
#include "assets/shared_asset.h"

#include <string>

namespace vantor {

class TTexture;

class TTextureReference : public TSharedReference {
  public:
    // Generates the GL texture name when a GL context exists.
    explicit TTextureReference(int target = 0x0DE1 /* GL_TEXTURE_2D */);
    ~TTextureReference() override;

    int _target;
    int _index = 0;
    int framebuffer[6] = {};
    int renderbuffer[6] = {};
    int filter = 0; // 0 as is, 1 mipmapped, 2 linear, 3 nearest
    int format = 0; // GL internal format
    int _width = 0, _height = 0;
    int clampmode[3] = {};
    std::string tagname;
    int leformat = 0;

    static TTextureReference* Find(const std::string& name);
    Ref<TTexture> Instance();
    void Free() override;
    void GenMipmaps();
    // Uploads level `level` of face `face` (cube maps) from a pixmap.
    void SetPixels(const TPixmap& pixmap, int face = 0, int level = 0);
    // Binds on a unit and applies filter, anisotropy and wrapping.
    void Bind(int unit = 0);

  private:
    void DeleteGLObjects();
};

class TTexture : public TSharedHandle<TTextureReference> {
  public:
    TTexture(TTextureReference* ref, int weak = 0) : TSharedHandle(ref, weak) {}

    virtual void Free();
    virtual int IsValid();
    virtual int Index();
    virtual int Target();
    virtual int Width(int level = 0);
    virtual int Height(int level = 0);
    virtual std::string Name();
    virtual int Format(int level = 0);
    virtual int Save(const std::string& path);
    virtual void SetFilter(int mode);
    virtual void Clamp(int x, int y, int z = 0);
    virtual void SetPixels(const TPixmap& pixmap, int face = 0, int level = 0);
    virtual Ref<TPixmap> GetPixels(int level = 0, int face = 0);
    virtual void GenMipMaps();
    virtual void Bind(int unit = 0);
};

// Loads once per resolved path; LOAD_QUIET keeps path and loader failures
// out of the log.
Ref<TTexture> LoadTexture(const std::string& path, int flags = 0);

} // namespace vantor
