// Instance files: written and read back record for record, checked against
// Python's struct reading of the same bytes, and bad files refused whole.
#include "vegetation_fixture.h"

#include "support/case_name.h"
#include "support/test_support.h"
#include "vegetation/vegetation_file.h"

#include <cmath>
#include <fstream>
#include <limits>

namespace vantor::test {
namespace {

// Binary mode keeps the bytes untranslated. The temporary stream closes at the end of the
// statement, so the file is complete before anyone reads it.
void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Fifty rotated, scaled and spread matrices are saved from layer 3 and loaded into layer 5 of a
// fresh tree, then compared float for float.
TEST(VegetationFile, RoundTripKeepsEveryRecord) {
    TempDir dir;
    auto tree = MakeTree();
    for (int k = 0; k < 50; ++k) {
        TMat4 m = TMat4::FromYawPitchRoll(float(k * 17), float(k % 5), 0).Times(At(0, 0, 1.5f));
        // The modulo keeps x and z in -1000 ... 999, inside the 2048 tree. For example, k = 49
        // gives x = 1813 - 1000 = 813 and z = 2597 % 2000 - 1000 = -403.
        m.tx = float(k * 37 % 2000 - 1000), m.ty = float(k), m.tz = float(k * 53 % 2000 - 1000);
        m.iw = 0.25f; // the fourth column travels too
        tree->AddInstance(m, 3, 0);
    }
    const std::string path = dir.str() + "/scene_vegetation0.dat";
    ASSERT_TRUE(SaveVegetationInstances(*tree, path, 3));
    // The size is exactly 64 bytes (16 four-byte floats) per instance, so the file has no header
    // and stores no layer number.
    EXPECT_EQ(ReadFile(path).size(), 50u * 64);
    auto other = MakeTree();
    // The layer comes from the caller, which is why a file saved from layer 3 loads into layer 5.
    EXPECT_EQ(LoadVegetationInstances(*other, path, 5), 50);
    const std::vector<TMat4> a = tree->Instances(3), b = other->Instances(5);
    ASSERT_EQ(a.size(), b.size());
    // The comparison is exact equality, because the floats must come back bit for bit.
    for (size_t i = 0; i < a.size(); ++i)
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(a[i].Pointer()[k], b[i].Pointer()[k]);
    // The arrays were trimmed after the bulk load.
    other->root->ForEachLeafDo([](TQuadTreeLeaf& leaf) {
        // Each leaf holds 16 floats per instance and no unused tail.
        EXPECT_EQ(leaf.instancematrix[5].size(), size_t(leaf.instancecount[5]) * 16);
    });
}

// The file is built by Python's struct with '<16f', so the parser must read little-endian floats
// in TMat4's own member order.
TEST(VegetationFile, LittleEndianFloatsInMemoryOrder) {
    TempDir dir;
    const std::string path = dir.str() + "/one.dat";
    ASSERT_EQ(RunProgram({"python3", "-c",
                          "import struct,sys; open(sys.argv[1],'wb').write(struct.pack('<16f', "
                          "2,0,0,0, 0,3,0,0, 0,0,4,0, 10.5,-2,7,1))",
                          path}),
              0);
    std::vector<TMat4> out;
    // The message pointer may be null.
    ASSERT_TRUE(ParseVegetationInstances(ReadFile(path), &out, nullptr));
    ASSERT_EQ(out.size(), 1u);
    // Floats 0, 5 and 10 land on the diagonal and floats 12 to 14 on the translation, so the
    // record's order matches the order of TMat4's members.
    EXPECT_EQ(out[0].ix, 2);
    EXPECT_EQ(out[0].jy, 3);
    EXPECT_EQ(out[0].kz, 4);
    EXPECT_EQ(out[0].Translation(), (TVec3{10.5f, -2, 7}));
}

// Each case holds the bytes of one file, the count LoadVegetationInstances must return for it, and
// whether parsing must accept it.
struct BadCase {
    const char* name;
    std::string bytes;
    int loaded; // -1: refused
};

// Returns one 64-byte record at x = tx, z = 1. A non-zero fill replaces jy, so fill 0 leaves the
// unit scale as it is.
std::string Record(float fill, float tx) {
    std::vector<TMat4> m(1, At(tx, 1));
    if (fill != 0) m[0].jy = fill;
    return FormatVegetationInstances(m);
}

// A length that is not a multiple of 64 refuses the whole file. A record with a NaN or 3e38 entry,
// or a NaN place, is skipped while the rest load. An empty file loads 0 and is not refused.
TEST(VegetationFile, BadFilesGiveSafeResults) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const BadCase cases[] = {
        {"empty", "", 0},
        {"one_byte_short", Record(0, 1).substr(0, 63), -1},
        {"one_byte_over", Record(0, 1) + "x", -1},
        {"half_record_after_one", Record(0, 1) + Record(0, 2).substr(0, 32), -1},
        {"nan_matrix", Record(nan, 1) + Record(0, 2), 1},
        {"huge_matrix", Record(3e38f, 1) + Record(0, 2), 1},
        {"nan_place", Record(0, nan), 0},
    };
    TempDir dir;
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.str() + "/" + c.name + ".dat";
        Write(path, c.bytes);
        auto tree = MakeTree();
        EXPECT_EQ(LoadVegetationInstances(*tree, path, 0), c.loaded);
        std::string message;
        std::vector<TMat4> out;
        // Parsing fails only for refused files, and it leaves a message exactly then; skipped
        // records add no message.
        EXPECT_EQ(ParseVegetationInstances(c.bytes, &out, &message), c.loaded >= 0);
        EXPECT_EQ(message.empty(), c.loaded >= 0);
    }
    auto tree = MakeTree();
    EXPECT_EQ(LoadVegetationInstances(*tree, dir.str() + "/missing.dat", 0), -1);
    // empty.dat exists and loaded 0 into layer 0 above, so this -1 comes from layer 32 alone.
    EXPECT_EQ(LoadVegetationInstances(*tree, dir.str() + "/empty.dat", 32), -1);
}

} // namespace
} // namespace vantor::test
