#include "geometry/vertex_array.h"

#include "platform/graphics.h"

namespace vantor {

namespace {

int ComponentSize(int type) {
    switch (type) {
    case COMPONENT_UNSIGNED_BYTE:
    case COMPONENT_BYTE:
        return 1;
    case COMPONENT_UNSIGNED_SHORT:
    case COMPONENT_SHORT:
        return 2;
    default:
        return 4;
    }
}

} // namespace

void TByteBank::Lock() {
    Unlock();
    locked = HasGLContext() ? 1 : 0;
}

void TByteBank::Unlock() {
    gpu.reset();
    locked = 0;
}

TVertexArray::TVertexArray(int target, int type, int coordinates, int textureunit, int dynamic)
    : target(target), type_(type), coordinates(coordinates), textureunit(textureunit),
      dynamic(dynamic) {}

int TVertexArray::ElementSize() const {
    return coordinates * ComponentSize(type_);
}

TElementArray::TElementArray(int mode, int type) : mode(mode), type_(type) {}

int TElementArray::IndexSize() const {
    return ComponentSize(type_);
}

} // namespace vantor
