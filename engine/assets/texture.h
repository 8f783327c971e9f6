#pragma once
// Textures: a TTextureReference describes one texture and holds its pixel
// levels until they are uploaded; TTexture handles share it. The GL object
// belongs to the renderer (TGPUTexture, made through TextureHooks()), so
// textures load and keep their pixels without a GL context.

#include "assets/pixmap.h"
#include "assets/shared_asset.h"

#include <memory>
#include <string>
#include <vector>

namespace vantor {

class TTexture;
class TTextureReference;

// One level of one face in the reference's `pixels`, in the GL terms of
// its upload. Rows are tightly packed.
struct TTextureLevel {
    int face = 0; // 0..5 for cube maps (+X, -X, +Y, -Y, +Z, -Z)
    int level = 0;
    int width = 0, height = 0;
    bool compressed = false;     // blocks of the texture's format
    int dataformat = 0;          // GL data format of uncompressed levels
    int datatype = 0x1401;       // GL_UNSIGNED_BYTE
    size_t offset = 0, size = 0; // in the bytes; size 0: storage of undefined contents
};

struct TTexturePixels {
    std::vector<TTextureLevel> levels;
    std::string bytes;
};

// A texture's object on the GPU. The renderer makes it and frees it in its
// destructor; every call binds on unit 0 unless it says otherwise.
class TGPUTexture {
  public:
    virtual ~TGPUTexture() = default;
    // The GL texture name.
    virtual int Index() const = 0;
    // Sends the levels and applies the texture's filter, wrapping and level count.
    virtual void Upload(const TTextureReference& texture, const TTexturePixels& pixels) = 0;
    // Binds on a unit and applies filter, anisotropy and wrapping; unit 0
    // stays the active one.
    virtual void Bind(const TTextureReference& texture, int unit) = 0;
    virtual void GenMipmaps(const TTextureReference& texture) = 0;
    // The GL internal format of a level as the driver holds it.
    virtual int LevelFormat(const TTextureReference& texture, int level) = 0;
    // Null for formats a pixmap cannot hold and for missing levels.
    virtual Ref<TPixmap> ReadPixels(const TTextureReference& texture, int level, int face) = 0;
};

class TTextureReference : public TSharedReference {
  public:
    // Gets its GPU object when the renderer's hooks are installed and a GL
    // context exists.
    explicit TTextureReference(int target = 0x0DE1 /* GL_TEXTURE_2D */);
    ~TTextureReference() override;

    int _target;
    int filter = 0; // 0 as is, 1 mipmapped, 2 linear, 3 nearest
    int format = 0; // GL internal format
    int _width = 0, _height = 0;
    int clampmode[3] = {};
    std::string tagname;
    int leformat = 0;
    // Levels the GPU samples from level 0; 0 leaves the driver's range.
    int levelcount = 0;
    // Waiting for the GPU; kept while there is no GPU object.
    TTexturePixels pixels;
    std::unique_ptr<TGPUTexture> gpu;

    static TTextureReference* Find(const std::string& name);
    Ref<TTexture> Instance();
    void Free() override;
    // The GL texture name; 0 without a GPU object.
    int Index() const { return gpu ? gpu->Index() : 0; }
    // Sends `pixels` to the GPU object and frees them; without one they stay.
    void Upload();
    void GenMipmaps();
    // Level `level` of face `face` (cube maps) from a pixmap.
    void SetPixels(const TPixmap& pixmap, int face = 0, int level = 0);
    void Bind(int unit = 0);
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
