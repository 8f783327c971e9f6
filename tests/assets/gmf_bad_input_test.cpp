// Damaged and hostile GMF files: each loads nothing, leaves no entity behind
// and reads nothing outside the file.
#include "assets/gmf_fixture.h"
#include "assets/texture_fixtures.h"
#include "runtime/error.h"

namespace vantor::test {
namespace {

// One triangle inside a mesh inside the file block. Any extra blocks join the surface after its
// positions and indices; with none, this is the valid file that the truncation cases below cut.
std::string Triangle(const TBlocks& extra = {}) {
    return FileBlock({MeshBlock({TriangleSurface(extra)})});
}

// Chains depth node blocks, each holding an identity matrix and the previous block as its only
// child. A depth below 2 still gives one block.
std::string Nested(int depth) {
    std::string block = Block(2, TBytes().Matrix(TMat4::Identity()).s);
    for (int i = 1; i < depth; ++i)
        block = Block(2, TBytes().Matrix(TMat4::Identity()).s, {block});
    return block;
}

// A surface block with no data and only the given children, so each case chooses exactly which
// arrays the surface has.
std::string Surface(const TBlocks& children) {
    return FileBlock({MeshBlock({Block(10, "", children)})});
}

// A header whose child count and size are given as stated, data as is.
std::string Header(int id, int children, int size, const std::string& data = "") {
    // Nothing ties the stated size or child count to the bytes that follow, and the hostile
    // headers below rely on that.
    return TBytes().Int(id).Int(children).Int(size).s + data;
}

// Three vertices of three floats each, the positions that the index and normal cases pair with.
const std::string kPositions = FloatArray(1, 3, {0, 0, 0, 1, 0, 0, 0, 1, 0});

TEST_F(GmfTest, DamagedFilesLoadNothing) {
    // The cuts below measure into this file. Each header is 12 bytes, so 6 stops inside the file
    // header and 12 stops before the version. 40 is the 16-byte file header and version plus the
    // 12-byte mesh header, which leaves only 12 of the matrix's 64 bytes.
    const std::string valid = Triangle();
    // The hand-made headers below carry this version as their data, so only their counts and sizes
    // are wrong.
    const std::string version = TBytes().Int(1).s;
    // File block plus Nested(64) is 65 levels. In "bone index beyond the bones" the third vertex
    // names bone 2 while only bones 0 and 1 exist. "vertex count beyond a surface" uses zero
    // elements, so the data size cannot be what fails.
    const std::pair<std::string, std::string> cases[] = {
        {"empty file", ""},
        {"half a header", valid.substr(0, 6)},
        {"header only", valid.substr(0, 12)},
        {"cut in the mesh matrix", valid.substr(0, 40)},
        {"cut in the vertex data", valid.substr(0, valid.size() / 2)},
        {"last byte missing", valid.substr(0, valid.size() - 1)},
        {"children beyond the file", Header(1, 1000, 4, version)},
        {"negative size", Header(1, 0, -4, version)},
        {"size past the end", Header(1, 0, 400, version)},
        {"negative child count", Header(1, -1, 4, version)},
        {"nesting deeper than 64", FileBlock({Nested(64)})},
        {"mesh block shorter than its matrix", FileBlock({Block(3, "short")})},
        {"bone index 256", FileBlock({MeshBlock({BoneBlock(256)})})},
        {"bone index -1", FileBlock({MeshBlock({BoneBlock(-1)})})},
        {"bone index beyond the bones",
         FileBlock(
             {MeshBlock({TriangleSurface({ByteArray(7, {0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0})}),
                         BoneBlock(0), BoneBlock(1)})})},
        {"vertex index beyond the vertices", Surface({kPositions, IndexArray({0, 1, 3})})},
        {"partial triangle", Surface({kPositions, IndexArray({0, 1})})},
        {"32-bit index beyond 65535", Surface({kPositions, IndexArray({0, 1, 70000}, 7)})},
        {"index data type float", Surface({kPositions, IndexArray({0, 1, 2}, 8)})},
        {"normals for fewer vertices",
         Surface({kPositions, FloatArray(2, 3, {0, 0, 1, 0, 0, 1}), IndexArray({0, 1, 2})})},
        {"positions of two floats", Surface({FloatArray(1, 2, {0, 0, 1, 0, 0, 1})})},
        {"vertex count larger than the data",
         Surface({Block(5, TBytes().Int(1000).Int(1).Int(8).Int(3).Floats({0, 0, 0}).s)})},
        {"vertex count beyond a surface",
         Surface({Block(5, TBytes().Int(70000).Int(1).Int(8).Int(0).s)})},
        {"negative vertex count", Surface({Block(5, TBytes().Int(-3).Int(1).Int(8).Int(3).s)})},
        {"index count larger than the data",
         Surface({kPositions, Block(6, TBytes().Int(300).Int(4).Int(4).Short(0).s)})},
        {"property count beyond the block",
         FileBlock({MeshBlock({Block(7, TBytes().Int(1 << 30).Str("a").s)})})},
        {"properties cut short",
         FileBlock({MeshBlock({Block(7, TBytes().Int(2).Str("a").Str("b").s)})})},
        {"key count beyond the block",
         FileBlock({MeshBlock({Block(8, TBytes().Int(1 << 28).Matrix(TMat4::Identity()).s)})})},
        {"negative key count", FileBlock({MeshBlock({Block(8, TBytes().Int(-1).s)})})},
        {"box shorter than 13 floats", FileBlock({MeshBlock({Block(9, TBytes().Float(1).s)})})},
        {"version field missing", Header(1, 0, 0)},
    };
    // Stderr is captured and thrown away so the notifications of each failed load stay out of the
    // output; every case must also leave the world empty.
    for (const auto& [name, bytes] : cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(Load(bytes)) << name;
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(Entities(), 0) << name;
    }
    // The limits themselves still load.
    EXPECT_TRUE(Load(FileBlock({Nested(63)})));
    EXPECT_TRUE(Load(valid));
}

TEST_F(GmfTest, AnErrorRaisedByAMaterialsTextureLeavesNothingBehind) {
    // An uncompressed level that ends past the data raises the engine's error.
    TDDSFixture damaged;
    damaged.width = damaged.height = 8;
    damaged.pfflags = 0x41;
    damaged.fourcc = "";
    damaged.bitcount = 32;
    damaged.mipcount = 2;
    // 8×8 texels at 32 bits take 256 bytes and the 4×4 second level takes 64, so 320 bytes are
    // needed and 319 are given; the expected message lists those three numbers.
    dir.Write("damaged.dds", DDSBytes(damaged, std::string(319, 'x')));
    dir.Write("skin.mat", "texture0=damaged.dds\n");
    // The material names the texture and the surface names the material, so the error is raised
    // mid-load, under a bone and a child mesh.
    const std::string model = FileBlock({MeshBlock(
        {BoneBlock(0), MeshBlock({TriangleSurface({Properties({{"material", "skin.mat"}})})})})});
    // Counted first, since entities made before the throw must all be gone after it.
    const int before = Entities();
    try {
        Load(model);
        ADD_FAILURE() << "the damaged texture raised nothing";
    } catch (const TRuntimeError& e) {
        EXPECT_STREQ(e.what(), "256, 64, 319");
    }
    EXPECT_EQ(Entities(), before);
}

TEST_F(GmfTest, CutsAnywhereInARealModelFailCleanly) {
    TMemoryStream out;
    ASSERT_TRUE(WriteGMF(SmallGmfModel(), out));
    const std::string& bytes = out.Bytes();
    ASSERT_TRUE(Load(bytes));
    const int entities = Entities();
    // A step of 7 moves the cut through every offset modulo 4, so cuts land at each position
    // inside the four-byte fields; cut 0 is the empty file.
    for (size_t cut = 0; cut < bytes.size(); cut += 7) {
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(Load(bytes.substr(0, cut))) << cut;
        const std::string notified = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(notified.find("Unexpected end of stream."), std::string::npos) << cut;
        // Compared with the count after the full load, so a failed load must add nothing to it.
        EXPECT_EQ(Entities(), entities) << cut;
    }
}

} // namespace
} // namespace vantor::test
