#pragma once
// Writing GMF files from a plain description, for the project's own tools.
// The writer emits little-endian blocks, 16-bit indices and exactly the array
// layouts the reader expects, so every reader of the format accepts them.

#include "math/math.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantor {

class TStream;

using TGmfProperties = std::vector<std::pair<std::string, std::string>>;

// Per-vertex data of one attribute kind (1 positions ... 8 bone weights), in
// the layout of that kind: floats for 1, 2, 3, 5, 6 and bytes for 4, 7, 8.
struct TGmfVertexArray {
    int kind = 1;
    std::vector<float> floats;
    std::vector<std::uint8_t> bytes;
};

struct TGmfSurface {
    std::vector<TGmfVertexArray> arrays;
    std::vector<std::uint16_t> indices; // triangle list
    TGmfProperties properties;          // e.g. {"material", "body.mat"}
};

enum TGmfEntityKind { GMF_NODE = 2, GMF_MESH = 3, GMF_BONE = 4 };

struct TGmfEntity {
    TGmfEntityKind kind = GMF_MESH;
    TMat4 matrix = TMat4::Identity(); // local to the parent entity
    int boneIndex = 0;                // BONE only
    TGmfProperties properties;        // e.g. {"name", "Hips"}
    std::vector<TMat4> keys;          // ANIMATIONKEYS: one local matrix per frame
    std::optional<TAABB> aabb;
    std::vector<TGmfSurface> surfaces;
    std::vector<TGmfEntity> children;
};

// The FILE block (version 1) holding root. False when writing fails.
bool WriteGMF(const TGmfEntity& root, TStream& stream);
bool SaveGMF(const TGmfEntity& root, const std::string& path);

} // namespace vantor
