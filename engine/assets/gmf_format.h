#pragma once
// Block kinds, data type codes and vertex array layouts of GMF files, shared
// by the reader and the writer so that both agree on every size.

namespace vantor {

enum TGmfBlockId {
    GMF_BLOCK_FILE = 1,
    GMF_BLOCK_NODE = 2,
    GMF_BLOCK_MESH = 3,
    GMF_BLOCK_BONE = 4,
    GMF_BLOCK_VERTEXARRAY = 5,
    GMF_BLOCK_INDICEARRAY = 6,
    GMF_BLOCK_PROPERTIES = 7,
    GMF_BLOCK_ANIMATIONKEYS = 8,
    GMF_BLOCK_AABB = 9,
    GMF_BLOCK_SURFACE = 10,
    GMF_BLOCK_COLLISION = 11,
};

enum TGmfDataType {
    GMF_TYPE_BYTE = 2,
    GMF_TYPE_SHORT = 4,
    GMF_TYPE_INT = 7,
    GMF_TYPE_FLOAT = 8,
    GMF_TYPE_DOUBLE = 9,
};

inline constexpr int kGmfVersion = 1;
inline constexpr int kGmfHeaderBytes = 12;
inline constexpr int kGmfMaxBones = 256;
inline constexpr int kGmfMatrixBytes = 64;
inline constexpr int kGmfAABBFloats = 13;

// Bytes per element of a data type; unknown codes count one byte.
constexpr int GmfTypeSize(int type) {
    switch (type) {
    case GMF_TYPE_SHORT:
        return 2;
    case GMF_TYPE_INT:
    case GMF_TYPE_FLOAT:
        return 4;
    case GMF_TYPE_DOUBLE:
        return 8;
    default:
        return 1;
    }
}

// The one layout each vertex attribute kind (1 to 8) must be stored in.
struct TGmfLayout {
    int type = 0;
    int elements = 0;
    constexpr bool Floats() const { return type == GMF_TYPE_FLOAT; }
    constexpr int VertexBytes() const { return elements * GmfTypeSize(type); }
};

inline constexpr int kGmfAttributeKinds = 8;
inline constexpr TGmfLayout kGmfLayouts[kGmfAttributeKinds] = {
    {GMF_TYPE_FLOAT, 3}, {GMF_TYPE_FLOAT, 3}, {GMF_TYPE_FLOAT, 2}, {GMF_TYPE_BYTE, 4},
    {GMF_TYPE_FLOAT, 3}, {GMF_TYPE_FLOAT, 3}, {GMF_TYPE_BYTE, 4},  {GMF_TYPE_BYTE, 4},
};

// Null for a kind outside 1 to 8.
constexpr const TGmfLayout* GmfLayout(int kind) {
    return kind >= 1 && kind <= kGmfAttributeKinds ? &kGmfLayouts[kind - 1] : nullptr;
}

} // namespace vantor
