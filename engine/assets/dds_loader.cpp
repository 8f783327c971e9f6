#include "assets/dds_loader.h"

#include "assets/dds_header.h"
#include "assets/dds_layout.h"
#include "assets/texture_caps.h"
#include "runtime/error.h"

// For the GL enumerations a texture's description is written in.
#include <GL/glew.h>

namespace vantor {

namespace {

// Without GL the file is still checked, against the largest size GL promises.
constexpr int kNoContextMaxSize = 16384;

TTextureLevel Level(const TDDSLayout& layout, const TDDSLevel& level) {
    TTextureLevel l;
    l.face = level.face;
    l.level = level.level;
    l.width = level.width;
    l.height = level.height;
    l.compressed = layout.compressed;
    l.dataformat = layout.dataformat;
    l.offset = DDS_DATA_OFFSET + level.offset;
    l.size = level.size;
    return l;
}

} // namespace

Ref<TTextureReference> TDDSTextureLoader::Load(const std::string& path) {
    std::string bytes;
    if (!ReadFileBytes(path, &bytes)) return nullptr;
    const auto* file = reinterpret_cast<const uint8_t*>(bytes.data());
    const int maxsize = MaxTextureSize();
    TDDSLayout layout;
    std::string overrun;
    switch (LayoutDDS(file, bytes.size(), TextureQuality(),
                      maxsize > 0 ? maxsize : kNoContextMaxSize, &layout, &overrun)) {
    case DDS_BAD:
        return nullptr;
    case DDS_OVERRUN:
        RuntimeError(overrun);
    case DDS_OK:
        break;
    }
    auto ref = MakeRef<TTextureReference>(layout.target);
    ref->format = layout.internal;
    ref->_width = layout.width;
    ref->_height = layout.height;
    if (layout.target == GL_TEXTURE_CUBE_MAP) ref->clampmode[0] = ref->clampmode[1] = 1;
    if (layout.mipcount == 1) ref->filter = 2;
    // Only the levels that are there: a partial chain must still sample.
    ref->levelcount = layout.uploaded;
    for (const TDDSLevel& level : layout.levels)
        ref->pixels.levels.push_back(Level(layout, level));
    // The levels point into the file, which the reference keeps until upload.
    ref->pixels.bytes = std::move(bytes);
    ref->Upload();
    return ref;
}

} // namespace vantor
