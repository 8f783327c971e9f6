/*
 * Checks the engine's GMF writer against the fixture's hand-built bytes, and checks that it
 * refuses models the loader would reject. Written runs WriteGMF into a memory stream and reports
 * the result through an optional flag. The first test spells out the expected file block by block.
 * The second spoils one field of SmallGmfModel per case and expects WriteGMF and SaveGMF both to
 * fail, with no file left on disk.
 */
#include "assets/gmf_writer.h"

#include "assets/gmf_fixture.h"
#include "platform/stream.h"

#include <filesystem>
#include <functional>

namespace vantor::test {
namespace {

std::string Written(const TGmfEntity& root, bool* ok = nullptr) {
    TMemoryStream out;
    const bool written = WriteGMF(root, out);
    if (ok) *ok = written;
    return out.Bytes();
}

TEST(GmfWriter, WritesEveryBlockFieldByFieldInTheReadersOrder) {
    const TGmfEntity model = SmallGmfModel();
    TBytes box, colours, keys;
    for (int i = 0; i < 13; ++i)
        box.Float(model.aabb->Pointer()[i]);
    // Three vertices, kind 4, data type 2 and four bytes per vertex, followed by the values 1 to
    // 12.
    colours.Int(3).Int(4).Int(2).Int(4);
    for (int i = 1; i <= 12; ++i)
        colours.Byte(i);
    // Key count 1, then its matrix.
    keys.Int(1).Matrix(Moved(0, 1, 0));
    const std::string surface =
        Block(10, "",
              {FloatArray(1, 3, {0, 0, 0, 1, 0, 0, 0, 1, 0}), Block(5, colours.s),
               IndexArray({0, 1, 2}), Properties({{"material", "skin.mat"}})});
    // Inside the mesh the expected order is properties, box, surface, keys, then the bone. Inside
    // the surface it is positions, colours, indices, then properties.
    const std::string expected =
        FileBlock({MeshBlock({Properties({{"name", "Body"}}), Block(9, box.s), surface,
                              Block(8, keys.s), BoneBlock(3, {}, Moved(0, 5, 0))},
                             Moved(1, 2, 3))});

    bool ok = false;
    EXPECT_EQ(Written(model, &ok), expected);
    EXPECT_TRUE(ok);
}

TEST(GmfWriter, RefusesWhatWouldNotReadBack) {
    // "partial vertex" leaves 10 position floats, not a multiple of 3. "arrays of two lengths"
    // leaves 8 colour bytes, two vertices against three positions.
    const std::pair<const char*, std::function<void(TGmfEntity&)>> cases[] = {
        {"index beyond the vertices",
         [](TGmfEntity& m) {
             m.surfaces[0].indices = {0, 1, 3};
         }},
        {"partial triangle",
         [](TGmfEntity& m) {
             m.surfaces[0].indices = {0, 1};
         }},
        {"float kind given bytes", [](TGmfEntity& m) { m.surfaces[0].arrays[0].bytes = {1}; }},
        {"partial vertex", [](TGmfEntity& m) { m.surfaces[0].arrays[0].floats.push_back(1); }},
        {"arrays of two lengths", [](TGmfEntity& m) { m.surfaces[0].arrays[1].bytes.resize(8); }},
        {"unknown kind", [](TGmfEntity& m) { m.surfaces[0].arrays[1].kind = 9; }},
        {"line feed in a value", [](TGmfEntity& m) { m.properties[0].second = "a\nb"; }},
        {"zero byte in a key",
         [](TGmfEntity& m) { m.properties[0].first = std::string("a\0b", 3); }},
        {"bone index 256", [](TGmfEntity& m) { m.children[0].boneIndex = 256; }},
        {"negative bone index", [](TGmfEntity& m) { m.children[0].boneIndex = -1; }},
    };
    TempDir dir;
    for (const auto& [name, spoil] : cases) {
        TGmfEntity model = SmallGmfModel();
        spoil(model);
        bool ok = true;
        Written(model, &ok);
        EXPECT_FALSE(ok) << name;
        // Every case uses the same path, so the existence check also shows that no earlier case
        // left a file.
        const std::string path = dir.str() + "/spoilt.gmf";
        EXPECT_FALSE(SaveGMF(model, path)) << name;
        EXPECT_FALSE(std::filesystem::exists(path)) << name;
    }
    EXPECT_TRUE(SaveGMF(SmallGmfModel(), dir.str() + "/fine.gmf"));
    // The saved file must hold exactly the bytes written to the memory stream.
    EXPECT_EQ(ReadFile(dir.str() + "/fine.gmf"), Written(SmallGmfModel()));
}

} // namespace
} // namespace vantor::test
