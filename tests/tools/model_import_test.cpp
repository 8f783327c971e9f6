// Models from outside the engine through the converter programs: COLLADA,
// FBX, glTF and OBJ written by the tests (or by Assimp's exporter from a
// scene the test builds) load with LoadMesh and animate with Animate.

#include "animation/animation_api.h"
#include "assets/converters.h"
#include "assets/mesh_loader.h"
#include "collada_text.h"
#include "geometry/geometry_fixture.h"
#include "geometry/surface.h"
#include "scene/entity_api.h"
#include "support/case_name.h"
#include "support/test_support.h"

#include <assimp/Exporter.hpp>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

namespace vantor::test {
namespace {

namespace fs = std::filesystem;

class ModelImport : public GeometryTest {
  protected:
    void SetUp() override {
        GeometryTest::SetUp();
        const char* build = std::getenv("VANTOR_BINARY_DIR");
        const std::string bin = std::string(build ? build : ".") + "/bin";
        // Builds without the tools (the sanitizer pass) have no converters.
        if (!fs::exists(bin + "/fbx2gmf") || !fs::exists(bin + "/dae2fbx"))
            GTEST_SKIP() << "the converters are not built";
        SetConverterFolder(bin);
    }
    void TearDown() override {
        SetConverterFolder("");
        GeometryTest::TearDown();
    }
    // Bones under e, e included.
    static int Bones(TEntity* e) {
        int n = e->GetClass() == CLASS_BONE;
        for (int i = 1; i <= CountChildren(e); ++i)
            n += Bones(GetChild(e, i));
        return n;
    }
    static int Triangles(TMesh* mesh) {
        int n = 0;
        for (int i = 1; i <= CountSurfaces(mesh); ++i)
            n += CountTriangles(GetSurface(mesh, i));
        return n;
    }
    bool Logs(const std::string& prefix) const {
        return std::any_of(log->lines.begin(), log->lines.end(),
                           [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }
    TempDir data;
};

// Where the skin (the mesh's matrices as the shader reads them) puts vertex v.
TVec3 Skinned(TMesh* mesh, TSurface* s, int v) {
    const auto& index = s->Array(ATTRIB_BONEINDEX)->data;
    const auto& weight = s->Array(ATTRIB_BONEWEIGHT)->data;
    const TVec3 p = s->GetVertexPosition(v);
    TVec3 out;
    for (int k = 0; k < 4; ++k) {
        TMat4 m;
        std::memcpy(m.Pointer(), mesh->animMatrix.data() + index[v * 4 + k] * 16, sizeof m);
        const TVec3 q = m.TimesPoint(p);
        const float w = weight[v * 4 + k] / 255.0f;
        out = {out.x + q.x * w, out.y + q.y * w, out.z + q.z * w};
    }
    return out;
}

// The bent bar at second t, by hand (BentBar's joints and keys), for a
// vertex standing at p: the converters turn the file's right-handed space
// into the engine's left-handed one by mirroring Z, which leaves a turn
// about Z as it is.
TVec3 BentBarAt(TVec3 p, float t) {
    const float a = t * 3.14159265f / 2, c = std::cos(a), s = std::sin(a);
    const TVec3 lower{p.x + t, p.y, p.z};
    const TVec3 upper{t + p.x * c - (p.y - 1) * s, 1 + p.x * s + (p.y - 1) * c, p.z};
    if (p.y < 0.5f) return lower;
    if (p.y > 1.5f) return upper;
    return {(lower.x + upper.x) / 2, (lower.y + upper.y) / 2, p.z};
}

TEST_F(ModelImport, SkinnedColladaBarBendsAsComputedByHand) {
    const std::string dae = data.Write("bar.dae", ColladaText(BentBar()));
    TMesh* mesh = LoadMesh(dae);
    ASSERT_TRUE(mesh);
    EXPECT_TRUE(fs::exists(data.path() / "bar.fbx"));
    EXPECT_TRUE(fs::exists(data.path() / "bar.gmf"));
    EXPECT_TRUE(Logs("fbx2gmf: ")) << "the converter's counts are logged";
    ASSERT_EQ(CountSurfaces(mesh), 1);
    TSurface* s = GetSurface(mesh, 1);
    ASSERT_EQ(CountVertices(s), 12);
    EXPECT_EQ(CountTriangles(s), 16);
    EXPECT_EQ(Bones(mesh), 2);
    EXPECT_EQ(AnimationLength(mesh, 0), 31);
    EXPECT_TRUE(s->Array(ATTRIB_NORMAL) && s->Array(ATTRIB_BONEWEIGHT));
    // Frame 30 would be frame 0 again: the engine loops over n - 1 frames.
    for (int frame : {15, 24}) {
        Animate(mesh, float(frame));
        for (int v = 0; v < 12; ++v) {
            const TVec3 bind = s->GetVertexPosition(v);
            const TVec3 want = BentBarAt(bind, frame / 30.0f);
            const TVec3 got = Skinned(mesh, s, v);
            // Half-and-half weights are 128 and 127 of 255.
            EXPECT_NEAR(got.x, want.x, 0.01f) << "frame " << frame << " vertex " << v;
            EXPECT_NEAR(got.y, want.y, 0.01f) << "frame " << frame << " vertex " << v;
            EXPECT_NEAR(got.z, want.z, 0.01f) << "frame " << frame << " vertex " << v;
        }
    }
}

TEST_F(ModelImport, SecondLoadKeepsTheConvertedFile) {
    const std::string dae = data.Write("bar.dae", ColladaText(BentBar()));
    ASSERT_TRUE(LoadMesh(dae));
    const auto converted = fs::last_write_time(data.path() / "bar.gmf");
    EXPECT_EQ(Logged("Converted GMF file is newer than source file.  No conversion will be "
                     "performed."),
              0);
    ASSERT_TRUE(LoadMesh(dae));
    EXPECT_EQ(Logged("Converted GMF file is newer than source file.  No conversion will be "
                     "performed."),
              1);
    EXPECT_EQ(fs::last_write_time(data.path() / "bar.gmf"), converted);
}

} // namespace
} // namespace vantor::test
