// ".phy" files: every kind of shape survives a round trip, the folders are
// found without regard to case, and damaged files give null.
#include "physics/body_fixture.h"
#include "physics/shape.h"
#include "platform/memory_stream.h"
#include "support/test_support.h"

#include <bit>
#include <filesystem>

namespace vantor::test {
namespace {

// Saves the shape to memory, expects Save to return 1, and returns the bytes written.
std::string Bytes(const TShape& shape) {
    TMemoryStream out;
    EXPECT_EQ(shape.Save(out), 1);
    return out.Bytes();
}

// Returns null when the bytes do not load.
Ref<TShape> FromBytes(const std::string& bytes) {
    TMemoryStream in(bytes);
    return TShape::Load(in);
}

// One shape of every kind. The compound holds a box shifted 2 along x and a sphere at its origin.
// The empty tree has no points or triangles.
std::vector<std::pair<const char*, Ref<TShape>>> EveryKind() {
    const TVec3 offset{0, 1, 0};
    const std::vector<TVec3> points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
    const std::vector<std::uint32_t> triangles = {0, 1, 2, 0, 2, 3};
    const TShapeChild children[] = {{CreateBoxShape(1, 1, 1), TMat4::FromTranslation({2, 0, 0})},
                                    {CreateSphereShape(0.5f), TMat4::Identity()}};
    return {
        {"box", CreateBoxShape(1, 2, 3)},
        {"sphere", CreateSphereShape(0.75f)},
        {"cylinder", CreateCylinderShape(0.5f, 2)},
        {"cylinder with offset", CreateCylinderShape(0.5f, 2, &offset)},
        {"cone", CreateConeShape(1, 2)},
        {"null", CreateNullShape()},
        {"hull", CreateHullShape(points)},
        {"tree", CreateTreeShape(points, triangles)},
        {"empty tree", CreateTreeShape({}, {})},
        {"compound", CreateCompoundShape(children)},
    };
}

// Saving the reloaded shape must reproduce the same bytes, and the two library shapes must agree
// on tree-ness, movability, volume and centroid.
TEST(ShapeFile, EveryKindRoundTrips) {
    for (const auto& [name, shape] : EveryKind()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(shape);
        const std::string bytes = Bytes(*shape);
        Ref<TShape> back = FromBytes(bytes);
        ASSERT_TRUE(back);
        EXPECT_EQ(Bytes(*back), bytes);
        const TPhysicsShape& a = *shape->newtonCollision;
        const TPhysicsShape& b = *back->newtonCollision;
        EXPECT_EQ(a.IsTree(), b.IsTree());
        EXPECT_EQ(a.Movable(), b.Movable());
        EXPECT_NEAR(a.Volume(), b.Volume(), 1e-4f);
        EXPECT_NEAR(a.Centroid().DistanceTo(b.Centroid()), 0, 1e-4f);
    }
}

// Expected volumes: box 1·2·3 = 6; sphere 4/3·π = 4.18879; cylinder π·1²·2 = 6.28319, centred at
// its offset; cone π·1²·2/3 = 2.0944. The single-triangle tree has no volume.
TEST(ShapeFile, VolumesAndCentresOfTheSolids) {
    struct Case {
        const char* name;
        Ref<TShape> shape;
        float volume;
        TVec3 centre;
        float tolerance; // round shapes are faceted
    };
    const TVec3 offset{0, 1, 0};
    const Case cases[] = {
        {"box", CreateBoxShape(1, 2, 3), 6, {}, 1e-4f},
        {"sphere", CreateSphereShape(1), 4.18879f, {}, 0.03f},
        {"cylinder with offset", CreateCylinderShape(1, 2, &offset), 6.28319f, {0, 1, 0}, 0.03f},
        // A quarter of the height above the base, which is at -height/2.
        {"cone", CreateConeShape(1, 2), 2.0944f, {0, -0.5f, 0}, 0.03f},
        {"tree", CreateTreeShape(std::vector<TVec3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                                 std::vector<std::uint32_t>{0, 1, 2}),
         0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TPhysicsShape& s = *c.shape->newtonCollision;
        // The allowed error is the volume times the shape's tolerance plus 1e-5, so the tree's
        // expected 0 still gets a small margin.
        EXPECT_NEAR(s.Volume(), c.volume, c.volume * c.tolerance + 1e-5f);
        EXPECT_NEAR(s.Centroid().DistanceTo(c.centre), 0, 0.01f);
    }
}

// Little-endian fields, one by one.
struct TPhy {
    std::string s;
    // Appends the four bytes of v, lowest first; 220 becomes DC 00 00 00.
    TPhy& Int(int32_t v) {
        for (int i = 0; i < 4; ++i)
            s += char(std::uint32_t(v) >> (8 * i) & 0xFF);
        return *this;
    }
    // Writes the float's bit pattern through Int, so it gets the same byte order.
    TPhy& Float(float f) { return Int(std::bit_cast<int32_t>(f)); }
    // A header is the version word 220, the four letters VPHY, then the format version. The
    // damaged cases change one of these at a time.
    TPhy& Head(int version = 1) {
        Int(220);
        s += "VPHY";
        return Int(version);
    }
};

TEST(ShapeFile, DamagedFilesGiveNull) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Ten compound records, each with one child and 64 zero bytes, end in a sphere record, nesting
    // deeper than the eight the case allows.
    std::string deep = TPhy().Head().s;
    for (int i = 0; i < 10; ++i)
        deep += TPhy().Int(9).Int(1).s + std::string(64, '\0');
    deep += TPhy().Int(2).Float(1).s;
    // The first three header cases are followed by a sphere record that would be valid, so only
    // the header causes the rejection.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"other version word", TPhy().Int(219).s + "VPHY" + TPhy().Int(1).Int(2).Float(1).s},
        {"other magic", TPhy().Int(220).s + "NEWT" + TPhy().Int(1).Int(2).Float(1).s},
        {"other format version", TPhy().Head(2).Int(2).Float(1).s},
        {"unknown tag", TPhy().Head().Int(77).s},
        {"sphere cut short", TPhy().Head().Int(2).s},
        {"box of NaN", TPhy().Head().Int(1).Float(nan).Float(1).Float(1).s},
        {"hull count beyond the bytes", TPhy().Head().Int(7).Int(1 << 30).s},
        {"negative hull count", TPhy().Head().Int(7).Int(-4).s},
        {"flat hull", TPhy().Head().Int(7).Int(4).s + std::string(48, '\0')},
        {"tree index out of range",
         TPhy().Head().Int(8).Int(3).s + std::string(36, '\0') + TPhy().Int(3).Int(0).Int(1).Int(7).s},
        {"tree index count beyond the bytes", TPhy().Head().Int(8).Int(0).Int(1 << 29).s},
        {"compound without children", TPhy().Head().Int(9).Int(0).s},
        {"compound with a tree",
         TPhy().Head().Int(9).Int(1).s + std::string(64, '\0') +
             TPhy().Int(8).Int(3).s + std::string(36, '\0') + TPhy().Int(3).Int(0).Int(1).Int(2).s},
        {"nested deeper than eight", deep},
    };
    // Each damaged file, whatever the fault, must load as null.
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(FromBytes(bytes));
    }
}

// Every prefix of a good compound file, the empty one included, must be rejected; only the whole
// file loads. The ASSERT stops at the first prefix that loads and reports its length.
TEST(ShapeFile, EveryCutOfAGoodFileGivesNull) {
    const TShapeChild children[] = {{CreateConeShape(1, 1), TMat4::Identity()},
                                    {CreateSphereShape(1), TMat4::FromTranslation({0, 3, 0})}};
    const std::string good = Bytes(*CreateCompoundShape(children));
    for (size_t n = 0; n < good.size(); ++n)
        ASSERT_FALSE(FromBytes(good.substr(0, n))) << n;
    EXPECT_TRUE(FromBytes(good));
}

TEST(ShapeFile, SavingFindsTheFoldersWhateverTheirCase) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "Models" / "Rocks");
    // The folder names are given in lower case but already exist as Models/Rocks. Saving uses
    // those folders, and the file is then found as boulder.phy.
    ASSERT_EQ(CreateBoxShape(1, 1, 1)->Save(dir.str() + "/models/rocks/Boulder.PHY"), 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "Models" / "Rocks" / "boulder.phy"));
    EXPECT_TRUE(TShape::Load(dir.str() + "/MODELS/rocks/boulder.phy"));
    // Save returns 0 when the folders do not exist; they are not created.
    EXPECT_EQ(CreateBoxShape(1, 1, 1)->Save(dir.str() + "/missing/folder/x.phy"), 0);
    EXPECT_FALSE(TShape::Load(dir.str() + "/nothing.phy"));
}

using BodyFileTest = BodyTest;

// The first load reads the file. The second load of the same path gives a body that shares the
// shape and the reference, whose refcount is then 2.
TEST_F(BodyFileTest, LoadingOneFileTwiceReadsItOnceAndSharesTheShape) {
    TempDir dir;
    const std::string path = dir.str() + "/crate.phy";
    ASSERT_EQ(CreateBoxShape(1, 1, 1)->Save(path), 1);
    TBody* first = LoadBody(path);
    ASSERT_TRUE(first);
    // Damaged now: a second read would fail.
    dir.Write("crate.phy", "damaged");
    TBody* parent = CreateBodyPivot();
    // This load can only succeed without reading the file, because the file is now damaged.
    TBody* second = LoadBody(path, parent);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->shape, first->shape);
    EXPECT_EQ(second->reference, first->reference);
    EXPECT_EQ(second->GetParent(), parent);
    EXPECT_EQ(first->reference->refcount, 2);
    first->Free();
    second->Free();
    // The last body gone, the file is read again.
    EXPECT_FALSE(LoadBody(path));
}

// Neither a file with a bad header nor a missing file leaves anything cached: once a good file is
// written at the same path, loading it succeeds.
TEST_F(BodyFileTest, FailedLoadsCacheNothing) {
    TempDir dir;
    // Write returns the full path of the file it creates.
    const std::string path = dir.Write("late.phy", TPhy().Int(219).s);
    EXPECT_FALSE(LoadBody(path));
    EXPECT_FALSE(LoadBody(dir.str() + "/absent.phy"));
    ASSERT_EQ(CreateSphereShape(1)->Save(path), 1);
    EXPECT_TRUE(LoadBody(path));
}

} // namespace
} // namespace vantor::test
