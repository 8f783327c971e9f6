// The generated character as the demo uses it: read back through the engine's
// own GMF loader and clip reader, with its eyelid pictures decoded by
// libsquish.

#include "animation/animation.h"
#include "animation/animation_api.h"
#include "assets/mesh_loader.h"
#include "character.h"
#include "clip_file.h"
#include "geometry/geometry_fixture.h"
#include "geometry/surface.h"
#include "scene/entity_api.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <squish.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <set>
#include <sstream>

namespace vantor::test {
namespace {

class CharacterAsset : public GeometryTest {
  protected:
    static void SetUpTestSuite() {
        data_ = std::make_unique<TempDir>();
        const char* build = std::getenv("VANTOR_BINARY_DIR");
        const std::string datagen = std::string(build ? build : ".") + "/bin/datagen";
        // Builds without the tools (the sanitizer pass) have no generator.
        built_ = std::filesystem::exists(datagen);
        status_ = built_ ? RunProgram({datagen, data_->str()}) : -1;
    }
    static void TearDownTestSuite() { data_.reset(); }

    void SetUp() override {
        GeometryTest::SetUp();
        if (!built_) GTEST_SKIP() << "the tools are not built";
        ASSERT_EQ(status_, 0) << "the data generator (bin/datagen) must be built and succeed";
        mesh = LoadMesh(Folder() + "Mesh.gmf", nullptr, LOAD_UNIQUE);
        ASSERT_TRUE(mesh);
        Walk(mesh, [&](TEntity* e) {
            if (e->GetClass() == CLASS_BONE) bones.push_back(e);
        });
    }

    static std::string Folder() { return data_->str() + "/Models/Characters/Orbiton/"; }
    static void Walk(TEntity* e, const std::function<void(TEntity*)>& visit) {
        visit(e);
        for (int i = 1; i <= CountChildren(e); ++i)
            Walk(GetChild(e, i), visit);
    }

    TMesh* mesh = nullptr;
    std::vector<TEntity*> bones;
    static inline std::unique_ptr<TempDir> data_;
    static inline int status_ = -1;
    static inline bool built_ = false;
};

TEST_F(CharacterAsset, SkinnedSurfacesWithTheEyelidsFourth) {
    ASSERT_GE(CountSurfaces(mesh), 4);
    EXPECT_EQ(GetSurface(mesh, 4)->preferredMaterialName, "EyeLid.mat");
    int triangles = 0;
    for (int i = 1; i <= CountSurfaces(mesh); ++i) {
        TSurface* s = GetSurface(mesh, i);
        ASSERT_TRUE(s->material) << "surface " << i;
        const int n = CountVertices(s);
        EXPECT_TRUE(n > 0 && n <= 65535) << n;
        triangles += CountTriangles(s);
        const auto& index = s->Array(ATTRIB_BONEINDEX);
        const auto& weight = s->Array(ATTRIB_BONEWEIGHT);
        ASSERT_TRUE(index && weight && s->Array(ATTRIB_TANGENT) && s->Array(ATTRIB_BINORMAL));
        for (int v = 0; v < n; ++v) {
            int sum = 0;
            for (int k = 0; k < 4; ++k) {
                sum += weight->data[v * 4 + k];
                EXPECT_LT(index->data[v * 4 + k], int(bones.size()));
            }
            ASSERT_EQ(sum, 255) << "surface " << i << " vertex " << v;
        }
    }
    EXPECT_TRUE(triangles >= 5000 && triangles <= 20000) << triangles;
}

TEST_F(CharacterAsset, BonesNumberedFromZeroUnderTheMesh) {
    ASSERT_TRUE(bones.size() >= 20 && bones.size() <= 60) << bones.size();
    std::set<int> slots;
    for (TEntity* b : bones) {
        slots.insert(b->animMatrixIndex);
        EXPECT_EQ(b->animMesh, mesh);
    }
    EXPECT_EQ(slots.size(), bones.size());
    EXPECT_EQ(*slots.begin(), 0);
    EXPECT_EQ(*slots.rbegin(), int(bones.size()) - 1);
    EXPECT_EQ(mesh->bonecount, int(bones.size()));
}

// Every clip lies on the one timeline and its last key repeats its first,
// so clips loop without a jump.
TEST_F(CharacterAsset, ClipsLoopOnOneTimeline) {
    tamblor::TCharacter character;
    ASSERT_TRUE(tamblor::LoadClipFile(data_->str() + "/Animations.txt", character));
    ASSERT_GE(character.AnimCount, 5);
    const int frames = AnimationLength(mesh, 0);
    for (TEntity* b : bones)
        ASSERT_EQ(AnimationLength(b, 0), frames) << b->GetKey("name");
    for (int id = 0; id < character.AnimCount; ++id) {
        const tamblor::TAnimation* clip = character.AnimationFromID(id);
        ASSERT_TRUE(clip->StartFrame >= 0 && clip->EndFrame < frames) << id;
        EXPECT_TRUE(clip->EndFrame - clip->StartFrame >= 30 &&
                    clip->EndFrame - clip->StartFrame <= 60);
        for (TEntity* b : bones) {
            const std::vector<float>& keys = FindAnimation(*b)->sequences[0]->animkeys;
            for (int k = 0; k < 7; ++k)
                ASSERT_NEAR(keys[clip->StartFrame * 7 + k], keys[clip->EndFrame * 7 + k], 1e-5f)
                    << "clip " << id << " bone " << b->GetKey("name");
        }
    }
}

// How far a limb swings to the front, in degrees: the line from the bone to
// the next one turned away from straight down, towards the figure's front
// (-Z).
float Swing(TMesh* mesh, const std::string& bone, const std::string& next) {
    const TVec3 d =
        EntityPosition(FindChild(mesh, next), 1).Minus(EntityPosition(FindChild(mesh, bone), 1));
    return std::atan2(-d.z, -d.y) * 57.29578f;
}

// Pearson's correlation of two series of the same length.
float Correlation(const std::vector<float>& a, const std::vector<float>& b) {
    const float ma = std::accumulate(a.begin(), a.end(), 0.0f) / float(a.size());
    const float mb = std::accumulate(b.begin(), b.end(), 0.0f) / float(b.size());
    float ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        ab += (a[i] - ma) * (b[i] - mb);
        aa += (a[i] - ma) * (a[i] - ma);
        bb += (b[i] - mb) * (b[i] - mb);
    }
    return ab / std::sqrt(aa * bb);
}

float Range(const std::vector<float>& v) {
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    return *hi - *lo;
}

// Walking and running, each arm swings against the leg of its side: forward
// while that leg goes back. The run swings further than the walk.
TEST_F(CharacterAsset, ArmsSwingAgainstTheLegsInWalkAndRun) {
    // The clip file names each clip on the line after its frame range.
    std::istringstream clips(ReadFile(data_->str() + "/Animations.txt"));
    std::map<std::string, float> armrange;
    for (std::string line; std::getline(clips, line);) {
        if (line != "<<ANIM_START>>") continue;
        std::string start, end, name;
        std::getline(clips, start), std::getline(clips, end), std::getline(clips, name);
        if (name != "Walk" && name != "Run") continue;
        for (const char* side : {"_L", "_R"}) {
            std::vector<float> arm, leg;
            for (int frame = std::stoi(start), last = std::stoi(end); frame < last; ++frame) {
                Animate(mesh, float(frame));
                arm.push_back(
                    Swing(mesh, std::string("UpperArm") + side, std::string("Forearm") + side));
                leg.push_back(Swing(mesh, std::string("Thigh") + side, std::string("Shin") + side));
            }
            EXPECT_LT(Correlation(arm, leg), -0.9f) << name << side;
            armrange[name] = Range(arm);
        }
    }
    ASSERT_EQ(armrange.size(), 2u);
    // People walking swing their arms through some 30 to 60 degrees.
    EXPECT_TRUE(armrange["Walk"] > 30 && armrange["Walk"] < 70) << armrange["Walk"];
    EXPECT_GT(armrange["Run"], 1.5f * armrange["Walk"]);
}

// The centre texel of an eyelid picture (DXT1, no mipmap beyond the header).
TVec3 CentreColour(const std::string& path) {
    const std::string bytes = ReadFile(path);
    EXPECT_GT(bytes.size(), 128u) << path;
    if (bytes.size() <= 128) return {};
    std::int32_t height = 0, width = 0;
    std::memcpy(&height, &bytes[12], 4);
    std::memcpy(&width, &bytes[16], 4);
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) return {};
    std::vector<squish::u8> rgba(size_t(width) * height * 4);
    if (bytes.size() < 128 + size_t(width) * height / 2) return {};
    squish::DecompressImage(rgba.data(), width, height, bytes.data() + 128, squish::kDxt1);
    const squish::u8* p = &rgba[(size_t(height / 2) * width + width / 2) * 4];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f};
}

TEST_F(CharacterAsset, EyelidsCloseOverTheEyesInFrontOfTheFace) {
    TSurface* lids = GetSurface(mesh, 4);
    for (int v = 0; v < CountVertices(lids); ++v) {
        const TVec3 p = lids->GetVertexPosition(v);
        ASSERT_LT(p.z, -0.05f) << "a lid vertex behind the face";
    }
    // Open shows the dark pupil; the closing pictures cover it more and more
    // with bright, warm skin.
    const TVec3 open = CentreColour(Folder() + "EyeLid_0.dds");
    const TVec3 closed = CentreColour(Folder() + "EyeLid_3.dds");
    EXPECT_LT(open.x + open.y + open.z, 0.3f);
    EXPECT_GT(closed.x, 0.7f);
    EXPECT_GT(closed.x, closed.z);
    std::set<std::string> pictures;
    for (int i = 0; i < 4; ++i)
        pictures.insert(ReadFile(Folder() + "EyeLid_" + std::to_string(i) + ".dds"));
    EXPECT_EQ(pictures.size(), 4u);
}

} // namespace
} // namespace vantor::test
