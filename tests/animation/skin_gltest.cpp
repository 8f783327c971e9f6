// Skinning on the real driver: the skinned programs build under every header
// the engine injects, and a bar whose right half hangs on a bone turned by
// 90 degrees draws bent where the bone put it.

#include "assets/material_api.h"
#include "render/camera_render.h"
#include "render/shader.h"

#include "../render/camera_fixture.h"
#include "skeleton_fixture.h"

namespace vantor::test {
namespace {

const TShaderProgramFiles kSkinPrograms[] = {
    {"abstract::mesh_diffuse_skin.vert", "abstract::mesh_diffuse.frag"},
    {"abstract::mesh_diffuse_bumpmap_skin.vert", "abstract::mesh_diffuse_bumpmap.frag"},
    {"abstract::mesh_diffuse_bumpmap_skin.vert", "abstract::mesh_diffuse_bumpmap_specular.frag"},
    {"abstract::mesh_shadow_skin.vert", ""},
};

class SkinProgramsGLTest : public ::testing::TestWithParam<TShaderCaps> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(RequireGLContext());
        RegisterEngineShaders();
        if (GetParam().instancing && !GLEW_ARB_draw_instanced)
            GTEST_SKIP() << "the driver has no instanced drawing";
    }
};

TEST_P(SkinProgramsGLTest, EveryProgramCompilesLinksAndTakesBoneIndices) {
    TScopedShaderCaps caps(GetParam());
    for (const TShaderProgramFiles& program : kSkinPrograms) {
        SCOPED_TRACE(program.vert + " " + program.frag);
        Ref<TShader> shader = LoadShader(program.vert, program.frag, "", 120);
        ASSERT_TRUE(shader);
        EXPECT_EQ(shader->reference->compiled, 1);
        EXPECT_NE(shader->reference->attribute_boneindices, nullptr);
        EXPECT_NE(shader->reference->uniform_bonecount, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Caps, SkinProgramsGLTest, ::testing::ValuesIn(kShaderCapCombos),
                         [](const auto& info) { return std::string(info.param.label); });

// Appends a two-sided quad from x0 to x1, y -2 to 2, wholly on one bone.
void AddBarHalf(TSurface* s, float x0, float x1, std::uint8_t bone) {
    const int first = CountVertices(s);
    for (const TVec3& p : {TVec3{x0, -2, 0}, TVec3{x1, -2, 0}, TVec3{x1, 2, 0}, TVec3{x0, 2, 0}})
        AddVertex(s, p, {0, 0, -1});
    for (int corner : {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2})
        s->AddIndice(first + corner);
    TVertexArray& indices = s->MakeArray(ATTRIB_BONEINDEX);
    TVertexArray& weights = s->MakeArray(ATTRIB_BONEWEIGHT);
    indices.Resize(CountVertices(s), 0);
    weights.Resize(CountVertices(s), 0);
    for (int v = first; v < first + 4; ++v) {
        indices.data[size_t(v) * 4] = bone;
        weights.data[size_t(v) * 4] = 255;
    }
}

class SkinDrawGLTest : public CameraGLTest {
  protected:
    void SetUp() override {
        CameraGLTest::SetUp();
        material = CreateMaterial();
        SetMaterialShader(material.get(), LoadShader("abstract::mesh_diffuse_skin.vert",
                                                     "abstract::mesh.frag", "", 120));
        SetMaterialShader(material.get(),
                          LoadShader("abstract::mesh_shadow_skin.vert", "", "", 120), 1);
        CameraProjMode(camera, 2); // one pixel a unit, +Y up, looking along +Z
    }
    // A red bar from x = -16 to 16 at z = 10; bone 1 carries its right half
    // and turns it up by 90 degrees at frame 1.
    TMesh* Bar() {
        // Bound at the origin: the vertices are the loaded pose in world space.
        TMesh* mesh = CreateMesh();
        Ref<TSurface> s = CreateSurface(mesh, material.get());
        AddBarHalf(s.get(), -16, 0, 0);
        AddBarHalf(s.get(), 0, 16, 1);
        s->bonecount = mesh->bonecount = 2;
        for (int index : {0, 1}) {
            TBone* bone = CreateBone(mesh);
            bone->animMatrixIndex = index;
            bone->originalmatinverse = bone->mat.Inverse();
            const TQuat turn = index ? Turn(90, {0, 0, 1}) : TQuat{};
            AnimationOf(*bone).SetSequence(0, MakeSequence({{{}, {}}, {{}, turn}, {{}, {}}}));
            bone->animMesh = FindAnimMesh(bone);
        }
        UpdateMesh(mesh);
        PositionEntity(mesh, {0, 0, 10});
        EntityColor(mesh, {1, 0, 0, 1});
        return mesh;
    }
    bool Red(int x, int y) const { return Albedo(x, y)[0] > 200; }

    Ref<TMaterial> material;
};

TEST_F(SkinDrawGLTest, BarBendsWhereItsBoneTurns) {
    TMesh* mesh = Bar();
    Animate(mesh, 0);
    Frame();
    EXPECT_TRUE(Red(32 - 8, 32));
    EXPECT_TRUE(Red(32 + 8, 32));
    EXPECT_FALSE(Red(32, 32 - 8));

    Animate(mesh, 1); // the right half now points up
    Frame();
    EXPECT_TRUE(Red(32 - 8, 32));
    EXPECT_FALSE(Red(32 + 8, 32));
    EXPECT_TRUE(Red(32, 32 - 8));
    EXPECT_TRUE(Red(32, 32 - 14));
    EXPECT_FALSE(Red(32, 32 - 18));
}

TEST_F(SkinDrawGLTest, ShadowPassDrawsTheBentBarsDepth) {
    Animate(Bar(), 1);
    Frame();
    // The same camera as a light: depth only, under the fixed-function alpha test.
    camera->islight = 1;
    RenderCamera(*camera);
    glFinish();
    camera->islight = 0;
    const auto depths = Depths();
    const auto depth = [&](int x, int y) { return depths[size_t(y) * kTargetSize + size_t(x)]; };
    EXPECT_LT(depth(32 - 8, 32), 1.0f);
    EXPECT_LT(depth(32, 32 - 8), 1.0f);
    EXPECT_EQ(depth(32 + 8, 32), 1.0f);
}

} // namespace
} // namespace vantor::test
