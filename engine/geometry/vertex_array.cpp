/*
 * Sizes vertex and index elements from their component type and keeps each byte bank's lock state.
 * Lock first drops any GPU copy through Unlock, then marks the bank locked only when a GL context
 * exists. Unlock frees the copy, so code that edits a bank's bytes unlocks it first and the
 * renderer never draws stale data.
 */
#include "geometry/vertex_array.h"

#include "platform/graphics.h"

namespace vantor {

namespace {

// Any type not listed, COMPONENT_FLOAT included, counts as four bytes.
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

// Reads every index as 16 bits through the same memcpy as Get, whatever type_ holds. Sixteen
// running maxima cover whole blocks, single steps cover the rest, and then all are merged. The
// lanes start at 0, which no 16-bit index is below, so zero-start lanes never change the answer.
// Example: count 20 gives one block of 16 and a tail of 4.
int TElementArray::MaxIndex(int count) const {
    if (count <= 0) return -1;
    auto index = [bytes = data.data()](int i) {
        std::uint16_t v;
        std::memcpy(&v, bytes + 2 * static_cast<size_t>(i), 2);
        return v;
    };
    // Independent lanes of a fixed width: the compiler turns them into
    // vector maxima, which loading a model with 100k triangles notices.
    constexpr int kLanes = 16;
    std::uint16_t lanes[kLanes] = {};
    int i = 0;
    for (; i + kLanes <= count; i += kLanes)
        for (int k = 0; k < kLanes; ++k)
            lanes[k] = std::max(lanes[k], index(i + k));
    std::uint16_t top = 0;
    for (; i < count; ++i)
        top = std::max(top, index(i));
    for (std::uint16_t lane : lanes)
        top = std::max(top, lane);
    return top;
}

int TElementArray::IndexSize() const {
    return ComponentSize(type_);
}

} // namespace vantor
