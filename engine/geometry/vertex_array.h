#pragma once
// Vertex data: per-vertex attributes (TVertexArray) and 16-bit indices
// (TElementArray), each a system-memory byte bank. Lock() asks for a copy in
// GPU memory, which the renderer makes at the array's next draw and frees
// with the array or at Unlock(). Without a GL context nothing locks, so
// geometry is built and edited headless.

#include "core/byte_buffer.h"
#include "core/layer_data.h"
#include "core/object.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace vantor {

// Array kinds and component types, numbered as GL numbers them so that the
// renderer passes them on unchanged.
enum TArrayTarget {
    ARRAY_BONEINDEX = -1, // the current shader's bone-index attribute
    ARRAY_VERTEX = 0x8074,
    ARRAY_NORMAL = 0x8075,
    ARRAY_COLOR = 0x8076,
    ARRAY_TEXCOORD = 0x8078,
};
enum TComponentType {
    COMPONENT_BYTE = 0x1400,
    COMPONENT_UNSIGNED_BYTE = 0x1401,
    COMPONENT_SHORT = 0x1402,
    COMPONENT_UNSIGNED_SHORT = 0x1403,
    COMPONENT_FLOAT = 0x1406,
};
inline constexpr int kTriangles = 4; // a surface's draw mode

// The bytes of one array and its GPU copy.
class TByteBank : public TObject {
  public:
    TByteBuffer data;
    // Set by Lock() when a context can hold the copy.
    int locked = 0;
    // The renderer's copy; null until the first draw after Lock().
    std::unique_ptr<TLayerData> gpu;

    void Lock();
    void Unlock();
};

class TVertexArray : public TByteBank {
  public:
    // target: a TArrayTarget; type: a TComponentType.
    TVertexArray(int target, int type, int coordinates, int textureunit = 0, int dynamic = 0);

    int target = 0;
    int type_ = 0;
    int stride = 0;
    int coordinates = 3;
    int textureunit = 0;
    int dynamic = 0;

    void Empty() { std::fill(data.begin(), data.end(), std::uint8_t(0)); }
    void Fill() { std::fill(data.begin(), data.end(), std::uint8_t(255)); }

    // Bytes per vertex.
    int ElementSize() const;
    int Count() const { return static_cast<int>(data.size()) / ElementSize(); }
    // New elements take the fill byte.
    void Resize(int count, std::uint8_t fill = 0) {
        const size_t old = data.size(), size = static_cast<size_t>(count) * ElementSize();
        data.resize(size);
        if (size > old) std::memset(data.data() + old, fill, size - old);
    }
    float* Floats() { return reinterpret_cast<float*>(data.data()); }
    const float* Floats() const { return reinterpret_cast<const float*>(data.data()); }
};

class TElementArray : public TByteBank {
  public:
    TElementArray(int mode, int type);

    int mode = 0;
    int type_ = 0;

    // 1, 2 or 4 by type.
    int IndexSize() const;
    int Count() const { return static_cast<int>(data.size()) / IndexSize(); }

    // Only 16-bit arrays are ever made.
    int Get(int i) const {
        std::uint16_t v;
        std::memcpy(&v, data.data() + 2 * static_cast<size_t>(i), 2);
        return v;
    }
    void Set(int i, int value) {
        const auto v = static_cast<std::uint16_t>(value);
        std::memcpy(data.data() + 2 * static_cast<size_t>(i), &v, 2);
    }
    // The largest of the first count indices (count <= Count()), -1 for none.
    int MaxIndex(int count) const;
    void Append(int value) {
        data.resize(data.size() + 2);
        Set(Count() - 1, value);
    }
};

} // namespace vantor
