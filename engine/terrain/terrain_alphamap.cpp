/*
 * Turns alpha map files into a terrain's RGBA weight bytes and back. Loading goes through
 * LoadTexture and takes level 0's pixels, either from the copy still waiting for upload or by
 * reading them back from the GPU. It then converts them to RGBA and accepts them only at exactly R
 * × R. Saving copies the weight bytes into a pixmap and picks the writer by the path's extension.
 */
#include "terrain/terrain_alphamap.h"

#include "assets/dds_writer.h"
#include "assets/image_save.h"
#include "platform/filesystem.h"
#include "runtime/error.h"
#include "terrain/terrain.h"

#include <cstring>

// For the GL enumerations a texture's levels are described in.
#include <GL/glew.h>

namespace vantor {

namespace {

// Maps an uncompressed byte level's GL layout to a pixmap format; 0 means no pixmap can hold it.
int PixmapFormat(const TTextureLevel& level) {
    if (level.compressed || level.datatype != GL_UNSIGNED_BYTE) return 0;
    switch (level.dataformat) {
    case GL_LUMINANCE:
        return PF_I8;
    case GL_RGB:
        return PF_RGB888;
    case GL_BGR:
        return PF_BGR888;
    case GL_RGBA:
        return PF_RGBA8888;
    case GL_BGRA:
        return PF_BGRA8888;
    default:
        return 0;
    }
}

// Uses the first face-0, level-0 entry and skips all others. If that entry is unusable, the search
// ends with null rather than trying a later one.
Ref<TPixmap> WaitingLevel(const TTexturePixels& pixels) {
    for (const TTextureLevel& level : pixels.levels) {
        if (level.face != 0 || level.level != 0) continue;
        const int format = PixmapFormat(level);
        if (!format || level.width < 1 || level.height < 1) return nullptr;
        // Example: a 256 × 256 RGBA level needs 262144 bytes, and level.size must equal that
        // exactly.
        const size_t bytes = size_t(level.width) * level.height * BytesPerPixel(format);
        // The offset is checked before the subtraction, so the difference cannot wrap around.
        if (level.size != bytes || level.offset > pixels.bytes.size() ||
            pixels.bytes.size() - level.offset < bytes)
            return nullptr;
        auto pixmap = MakeRef<TPixmap>(level.width, level.height, format);
        std::memcpy(pixmap->pixels.data(), pixels.bytes.data() + level.offset, bytes);
        return pixmap;
    }
    return nullptr;
}

} // namespace

Ref<TPixmap> TextureRGBA(TTexture& texture) {
    if (!texture.reference) return nullptr;
    Ref<TPixmap> pixmap = WaitingLevel(texture.reference->pixels);
    // Reads back from the GPU only when no pending copy was usable.
    if (!pixmap) pixmap = texture.GetPixels(0, 0);
    if (!pixmap) return nullptr;
    return pixmap->format == PF_RGBA8888 ? pixmap : pixmap->Convert(PF_RGBA8888);
}

std::vector<std::uint8_t> ReadAlphaMap(const std::string& path, int resolution) {
    Ref<TTexture> texture;
    // A TRuntimeError from LoadTexture is caught here, so a damaged file fails the load quietly
    // instead of propagating.
    try {
        texture = LoadTexture(path, LOAD_QUIET);
    } catch (const TRuntimeError&) {
        // A damaged file is just not an alpha map.
        return {};
    }
    // The size is checked on the texture first, so a file of the wrong size is never converted.
    if (!texture || texture->Width(0) != resolution || texture->Height(0) != resolution) return {};
    Ref<TPixmap> rgba = TextureRGBA(*texture);
    if (!rgba || rgba->width != resolution || rgba->height != resolution) return {};
    return std::move(rgba->pixels);
}

int LoadTerrainAlphaMap(TTerrain* terrain, const std::string& path) {
    if (!terrain || !terrain->valid) return 0;
    const std::vector<std::uint8_t> rgba = ReadAlphaMap(path, terrain->resolution);
    // The byte count must also match AlphaBytes, R × R × 4, before any weight is replaced.
    if (rgba.empty() || rgba.size() != terrain->AlphaBytes().size()) return 0;
    terrain->SetAlphaData(rgba.data());
    return 1;
}

int SaveTerrainAlphamap(TTerrain* terrain, const std::string& path) {
    if (!terrain || !terrain->valid || terrain->resolution < 1) return 0;
    TPixmap pixmap(terrain->resolution, terrain->resolution, PF_RGBA8888);
    const std::vector<std::uint8_t>& alpha = terrain->AlphaBytes();
    if (alpha.size() != pixmap.pixels.size()) return 0;
    std::memcpy(pixmap.pixels.data(), alpha.data(), alpha.size());
    // The extension match ignores case, so both "PNG" and "png" save as PNG.
    const std::string e = LowerAscii(ExtractExt(path));
    if (e == "png") return SavePixmapPNG(pixmap, path, 5);
    if (e == "jpg") return SavePixmapJPEG(pixmap, path, 75);
    if (e == "tga") return SavePixmapTGA(pixmap, path);
    if (e == "bmp") return SavePixmapBMP(pixmap, path);
    if (e == "dds") return SaveDDS(pixmap, path, DDS_UNCOMPRESSED, 0);
    // Any other extension writes nothing.
    return 0;
}

} // namespace vantor
