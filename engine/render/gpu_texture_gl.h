#pragma once
// Small GL helpers shared by the texture code.

#include <GL/glew.h>

namespace vantor {

// Sets unpack (and pack) row length and alignment for one transfer and puts
// GL's defaults back afterwards, so other code sees the resting state.
class TPixelStore {
  public:
    explicit TPixelStore(int rowlength) {
        glPixelStorei(GL_UNPACK_ROW_LENGTH, rowlength);
        glPixelStorei(GL_PACK_ROW_LENGTH, rowlength);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
    }
    ~TPixelStore() {
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
    }
    TPixelStore(const TPixelStore&) = delete;
    TPixelStore& operator=(const TPixelStore&) = delete;
};

// The GL target that one face of a texture is addressed by.
inline GLenum FaceTarget(int target, int face) {
    return target == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : target;
}

} // namespace vantor
