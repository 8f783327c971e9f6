/*
 * Builds GMF byte streams by hand for the loader tests. TBytes appends little-endian fields, and
 * Block wraps some data in a 12-byte header followed by its children. The helpers built on Block
 * make the file, mesh, bone, property, vertex array, index and surface blocks. SmallGmfModel gives
 * an in-memory entity for the engine's writer to write. GmfTest writes each byte string into a
 * temporary folder, loads it with a fresh TGMFMeshLoader and counts the world's entities; at
 * teardown it clears the registered abstract paths so they don't carry into the next test.
 */
#pragma once
// GMF files built byte by byte, independently of the engine's writer, and a
// fresh world to load them in with the log captured.

#include "assets/gmf_loader.h"
#include "assets/gmf_writer.h"
#include "geometry/geometry_fixture.h"
#include "platform/stream.h"
#include "runtime/abstract_path.h"
#include "support/test_support.h"

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace vantor::test {

// Little-endian fields, appended one by one.
struct TBytes {
    std::string s;
    TBytes& Byte(int v) {
        s += static_cast<char>(v & 0xFF);
        return *this;
    }
    TBytes& Short(int v) { return Byte(v).Byte(v >> 8); }
    // Low 16 bits first, then the high 16, so 0x12345678 is written as 78 56 34 12.
    TBytes& Int(int32_t v) { return Short(v & 0xFFFF).Short(static_cast<uint32_t>(v) >> 16); }
    // Writes the float's IEEE bits as an int, so 1.0f becomes 00 00 80 3F.
    TBytes& Float(float f) { return Int(std::bit_cast<int32_t>(f)); }
    TBytes& Floats(std::initializer_list<float> fs) {
        for (float f : fs)
            Float(f);
        return *this;
    }
    TBytes& Matrix(const TMat4& m) {
        // Sixteen floats in the order TMat4::Pointer gives them, 64 bytes in all.
        for (int i = 0; i < 16; ++i)
            Float(m.Pointer()[i]);
        return *this;
    }
    TBytes& Str(const std::string& text) {
        s += text;
        s += '\0';
        return *this;
    }
};

using TBlocks = std::vector<std::string>;

// Header (id, child count, data size), the block's own data, then its children.
inline std::string Block(int id, const std::string& data, const TBlocks& children = {}) {
    TBytes b;
    // The size field counts only this block's own data, never its children; a file block says 4
    // for its version whatever it holds.
    b.Int(id).Int(static_cast<int>(children.size())).Int(static_cast<int>(data.size()));
    b.s += data;
    for (const std::string& c : children)
        b.s += c;
    return b.s;
}

inline std::string FileBlock(const TBlocks& children, int version = 1) {
    return Block(1, TBytes().Int(version).s, children);
}

inline std::string MeshBlock(const TBlocks& children, const TMat4& m = TMat4::Identity()) {
    // Block 3 data is just the 64-byte matrix; the mesh's other content comes as child blocks.
    return Block(3, TBytes().Matrix(m).s, children);
}

inline std::string BoneBlock(int index, const TBlocks& children = {},
                             const TMat4& m = TMat4::Identity()) {
    // Matrix then index, 68 bytes of data.
    return Block(4, TBytes().Matrix(m).Int(index).s, children);
}

inline std::string Properties(const std::vector<std::pair<std::string, std::string>>& pairs) {
    TBytes b;
    b.Int(static_cast<int>(pairs.size()));
    for (const auto& [key, value] : pairs)
        b.Str(key).Str(value);
    return Block(7, b.s);
}

inline std::string FloatArray(int kind, int elements, const std::vector<float>& values) {
    TBytes b;
    // Fields are count, kind, data type 8, then elements per vertex. The count is values divided
    // by elements, so 9 floats in threes give 3; leftover values are still written, which lets
    // tests make counts and data disagree.
    b.Int(static_cast<int>(values.size()) / elements).Int(kind).Int(8).Int(elements);
    for (float f : values)
        b.Float(f);
    return Block(5, b.s);
}

inline std::string ByteArray(int kind, const std::vector<int>& values) {
    TBytes b;
    // Four one-byte components per vertex with data type 2, so 12 values give 3 vertices.
    b.Int(static_cast<int>(values.size()) / 4).Int(kind).Int(2).Int(4);
    for (int v : values)
        b.Byte(v);
    return Block(5, b.s);
}

// Indices stored with 1, 2 or 4 bytes (data type 2, 4 or 7).
inline std::string IndexArray(const std::vector<int>& indices, int type = 4) {
    TBytes b;
    // Count, a fixed 4, then the data type, which also picks the width of each index written; any
    // type other than 2 or 4 writes four bytes.
    b.Int(static_cast<int>(indices.size())).Int(4).Int(type);
    for (int i : indices)
        type == 2 ? b.Byte(i) : type == 4 ? b.Short(i) : b.Int(i);
    return Block(6, b.s);
}

// One triangle in the XY plane.
inline std::string TriangleSurface(const TBlocks& extra = {}) {
    TBlocks children = {FloatArray(1, 3, {0, 0, 0, 1, 0, 0, 0, 1, 0}), IndexArray({0, 1, 2})};
    children.insert(children.end(), extra.begin(), extra.end());
    return Block(10, "", children);
}

inline TMat4 Moved(float x, float y, float z) {
    return TMat4::FromTranslation({x, y, z});
}

// A mesh with a box, a key, a bone and a surface of positions and colours.
inline TGmfEntity SmallGmfModel() {
    TGmfEntity mesh;
    mesh.matrix = Moved(1, 2, 3);
    mesh.properties = {{"name", "Body"}};
    TAABB box;
    // A box from (-1, -2, -3) to (1, 2, 3).
    box.Enclose({-1, -2, -3}, true).Enclose({1, 2, 3}).Update();
    mesh.aabb = box;
    TGmfSurface s;
    // Three positions and 12 colour bytes, four per vertex, so both arrays describe 3 vertices.
    s.arrays = {{1, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {}},
                {4, {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}};
    s.indices = {0, 1, 2};
    s.properties = {{"material", "skin.mat"}};
    mesh.surfaces = {s};
    mesh.keys = {Moved(0, 1, 0)};
    TGmfEntity bone;
    bone.kind = GMF_BONE;
    bone.boneIndex = 3;
    bone.matrix = Moved(0, 5, 0);
    mesh.children = {bone};
    return mesh;
}

class GmfTest : public GeometryTest {
  protected:
    void TearDown() override {
        ClearAbstractPaths();
        GeometryTest::TearDown();
    }
    Ref<TMesh> Load(const std::string& bytes, const std::string& file = "model.gmf") {
        // Writes the bytes into the temporary folder first, so the loader reads a real file under
        // the given name.
        return TGMFMeshLoader().Load(dir.Write(file, bytes));
    }
    int Entities() const { return world->entities.Count(); }

    TempDir dir;
};

} // namespace vantor::test
