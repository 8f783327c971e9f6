#pragma once
// GPU arrays: per-vertex attributes (TVertexArray) and 16-bit indices
// (TElementArray). Each keeps its data in a system-memory byte bank and,
// while locked, a copy in a GL buffer object. Without a GL context the GL
// side is skipped, so geometry can be built and edited headless.

#include "core/object.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace vantor {

// The generic bone-index attribute of the current shader: -1 when there is
// no current shader or it has no such attribute. The shader module installs
// the source; until then bone indices are not bound.
using TBoneIndexAttributeFn = int (*)();
void SetBoneIndexAttributeSource(TBoneIndexAttributeFn fn);

class TVertexArray : public TObject {
  public:
    // target: a GL client-array kind, or -1 for the bone-index attribute.
    TVertexArray(int target, int type, int coordinates, int textureunit = 0, int dynamic = 0);
    ~TVertexArray() override;

    int target = 0;
    std::vector<std::uint8_t> data;
    unsigned buffer = 0;
    int type_ = 0;
    int stride = 0;
    int coordinates = 3;
    int textureunit = 0;
    int dynamic = 0;
    int buffersize = 0;

    void Lock();
    void Unlock();
    void Empty() { std::fill(data.begin(), data.end(), std::uint8_t(0)); }
    void Fill() { std::fill(data.begin(), data.end(), std::uint8_t(255)); }
    void Enable();
    void Disable();

    // Bytes per vertex.
    int ElementSize() const;
    int Count() const { return static_cast<int>(data.size()) / ElementSize(); }
    // New elements take the fill byte.
    void Resize(int count, std::uint8_t fill = 0) {
        data.resize(static_cast<size_t>(count) * ElementSize(), fill);
    }
    float* Floats() { return reinterpret_cast<float*>(data.data()); }
    const float* Floats() const { return reinterpret_cast<const float*>(data.data()); }
};

class TElementArray : public TObject {
  public:
    TElementArray(int mode, int type);
    ~TElementArray() override;

    unsigned buffer = 0;
    std::vector<std::uint8_t> data;
    int mode = 0;
    int type_ = 0;
    int buffersize = 0;

    void Lock();
    void Unlock();
    void Enable();
    void Disable();
    // 1, 2 or 4 by type.
    int IndexSize() const;
    int Count() const { return static_cast<int>(data.size()) / IndexSize(); }
    void Draw();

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
    void Append(int value) {
        data.resize(data.size() + 2);
        Set(Count() - 1, value);
    }
};

} // namespace vantor
