/*
 * Loads square raw height maps as 2D textures. Load reads the whole file and takes its side from
 * SquareSide. It then describes one luminance level over all the file's bytes and uploads it.
 */
#include "assets/raw_texture_loader.h"

#include "assets/texture_caps.h"
#include "platform/filesystem.h"

// For the GL enumerations a texture's description is written in.
#include <GL/glew.h>

#include <cmath>

namespace vantor {

namespace {

int HeightMapFormat() {
    if (TextureVendor() == VENDOR_NVIDIA)
        return TextureShaderModel() == 4 ? GL_LUMINANCE16F_ARB : GL_RGBA32F_ARB;
    return GL_LUMINANCE32F_ARB;
}

} // namespace

int TRAWTextureLoader::SquareSide(size_t filesize, int samplebytes) {
    // For example, a 524288-byte r16 file holds 262144 samples, whose square root is 512. Since
    // 512 * 512 * 2 matches the file size, the side is 512. A remainder or a non-square count
    // fails the product check and gives 0.
    const size_t side = static_cast<size_t>(std::sqrt(double(filesize / samplebytes)));
    if (side == 0 || side > 65536 || side * side * samplebytes != filesize) return 0;
    return static_cast<int>(side);
}

Ref<TTextureReference> TRAWTextureLoader::Load(const std::string& path) {
    const bool floats = LowerAscii(ExtractExt(path)) == "r32";
    const int samplebytes = floats ? 4 : 2;
    std::string file;
    if (!ReadFileBytes(path, &file)) return nullptr;
    const int side = SquareSide(file.size(), samplebytes);
    if (side == 0) return nullptr;
    const int maxsize = MaxTextureSize();
    // MaxTextureSize() is 0 without a GL context, so the size limit only applies once a context
    // exists.
    if (maxsize > 0 && side > maxsize) return nullptr;
    auto ref = MakeRef<TTextureReference>(GL_TEXTURE_2D);
    ref->name = path;
    ref->_width = ref->_height = side;
    ref->filter = 2;
    ref->format = HeightMapFormat();
    TTextureLevel level;
    level.width = level.height = side;
    level.dataformat = GL_LUMINANCE;
    level.datatype = floats ? GL_FLOAT : GL_UNSIGNED_SHORT;
    level.size = file.size();
    ref->pixels.levels.push_back(level);
    ref->pixels.bytes = std::move(file);
    ref->Upload();
    return ref;
}

} // namespace vantor
