#include "assets/dds_loader.h"

#include "assets/dds_header.h"
#include "assets/dds_layout.h"
#include "assets/texture_caps.h"
#include "assets/texture_gl.h"
#include "platform/graphics.h"
#include "runtime/error.h"

namespace vantor {

namespace {

// Without GL the file is still checked, against the largest size GL promises.
constexpr int kNoContextMaxSize = 16384;

void Upload(const TDDSLayout& layout, const uint8_t* data) {
    for (const TDDSLevel& level : layout.levels) {
        const GLenum target = FaceTarget(layout.target, level.face);
        if (layout.compressed) {
            glCompressedTexImage2D(target, level.level, layout.internal, level.width, level.height,
                                   0, static_cast<GLsizei>(level.size), data + level.offset);
        } else {
            TPixelStore store(level.width);
            glTexImage2D(target, level.level, layout.internal, level.width, level.height, 0,
                         layout.dataformat, GL_UNSIGNED_BYTE, data + level.offset);
        }
    }
    // Only the levels that are there: a partial chain must still sample.
    glTexParameteri(layout.target, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(layout.target, GL_TEXTURE_MAX_LEVEL, layout.uploaded - 1);
}

} // namespace

Ref<TTextureReference> TDDSTextureLoader::Load(const std::string& path) {
    std::string bytes;
    if (!ReadFileBytes(path, &bytes)) return nullptr;
    const auto* file = reinterpret_cast<const uint8_t*>(bytes.data());
    const bool gl = HasGLContext();
    TDDSLayout layout;
    std::string overrun;
    switch (LayoutDDS(file, bytes.size(), TextureQuality(),
                      gl ? MaxTextureSize() : kNoContextMaxSize, &layout, &overrun)) {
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
    if (gl) {
        glBindTexture(layout.target, ref->_index);
        Upload(layout, file + DDS_DATA_OFFSET);
        ref->Bind(0);
    }
    return ref;
}

} // namespace vantor
