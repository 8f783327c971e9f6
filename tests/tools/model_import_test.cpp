// Models from outside the engine through the converter programs: COLLADA,
// FBX, glTF and OBJ written by the tests (or by Assimp's exporter from a
// scene the test builds) load with LoadMesh and animate with Animate.

#include "animation/animation_api.h"
#include "assets/converters.h"
#include "assets/mesh_loader.h"
#include "assets/shared_asset.h"
#include "collada_text.h"
#include "geometry/geometry_fixture.h"
#include "geometry/surface.h"
#include "gltf_scene.h"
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
#include <memory>

namespace vantor::test {
namespace {

namespace fs = std::filesystem;

class ModelImport : public GeometryTest {
  protected:
    void SetUp() override {
        GeometryTest::SetUp();
        const char* build = std::getenv("VANTOR_BINARY_DIR");
        // If VANTOR_BINARY_DIR is unset, "./bin" relative to the working directory is used.
        bin = std::string(build ? build : ".") + "/bin";
        // Builds without the tools (the sanitizer pass) have no converters.
        if (!fs::exists(bin + "/fbx2gmf") || !fs::exists(bin + "/dae2fbx"))
            GTEST_SKIP() << "the converters are not built";
        // TearDown sets this back to an empty folder, so that later fixtures do not keep this one.
        SetConverterFolder(bin);
    }
    void TearDown() override {
        SetConverterFolder("");
        GeometryTest::TearDown();
    }
    // Bones under e, e included.
    static int Bones(TEntity* e) {
        // The bool becomes 1 for a bone and 0 otherwise; children are numbered from 1 to
        // CountChildren.
        int n = e->GetClass() == CLASS_BONE;
        for (int i = 1; i <= CountChildren(e); ++i)
            n += Bones(GetChild(e, i));
        return n;
    }
    bool Logs(const std::string& prefix) const {
        // Passing 0 as rfind's start makes this a starts-with test: prefix only matches at
        // position 0 of a logged line.
        return std::any_of(log->lines.begin(), log->lines.end(),
                           [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }
    TempDir data;
    std::string bin;
};

struct TBox {
    // The box starts inverted, so the first Add sets both corners to that point; a box with no
    // points stays inverted.
    TVec3 min{1e9f, 1e9f, 1e9f}, max{-1e9f, -1e9f, -1e9f};
    void Add(const TVec3& p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
};

// The world-space box of every vertex under e.
void VertexBounds(TEntity* e, TBox& box) {
    if (e->GetClass() == CLASS_MESH)
        for (int i = 1; i <= CountSurfaces(static_cast<TMesh*>(e)); ++i) {
            TSurface* s = GetSurface(static_cast<TMesh*>(e), i);
            for (int v = 0; v < CountVertices(s); ++v)
                box.Add(TFormPoint(s->GetVertexPosition(v), e, nullptr));
        }
    for (int i = 1; i <= CountChildren(e); ++i)
        VertexBounds(GetChild(e, i), box);
}

TBox VertexBounds(TEntity* e) {
    TBox box;
    VertexBounds(e, box);
    return box;
}

void ExpectBox(const TBox& box, TVec3 min, TVec3 max) {
    EXPECT_NEAR(box.min.x, min.x, 1e-3f);
    EXPECT_NEAR(box.min.y, min.y, 1e-3f);
    EXPECT_NEAR(box.min.z, min.z, 1e-3f);
    EXPECT_NEAR(box.max.x, max.x, 1e-3f);
    EXPECT_NEAR(box.max.y, max.y, 1e-3f);
    EXPECT_NEAR(box.max.z, max.z, 1e-3f);
}

// Every surface under e, e included.
std::vector<TSurface*> Surfaces(TEntity* e) {
    // The walk is depth-first: e's own surfaces come first, then each child's in child order.
    std::vector<TSurface*> all;
    if (e->GetClass() == CLASS_MESH)
        for (int i = 1; i <= CountSurfaces(static_cast<TMesh*>(e)); ++i)
            all.push_back(GetSurface(static_cast<TMesh*>(e), i));
    for (int i = 1; i <= CountChildren(e); ++i)
        for (TSurface* s : Surfaces(GetChild(e, i)))
            all.push_back(s);
    return all;
}

int Triangles(TEntity* e) {
    int n = 0;
    for (TSurface* s : Surfaces(e))
        n += CountTriangles(s);
    return n;
}

std::vector<std::string> MaterialNames(TEntity* e) {
    std::vector<std::string> names;
    for (TSurface* s : Surfaces(e))
        names.push_back(s->preferredMaterialName);
    // Sorting makes the comparison independent of the order of the surfaces.
    std::sort(names.begin(), names.end());
    return names;
}

// Where the skin (the mesh's matrices as the shader reads them) puts vertex v.
TVec3 Skinned(TMesh* mesh, TSurface* s, int v) {
    // Both arrays hold four entries per vertex: the bone slots and byte weights out of 255.
    const auto& index = s->Array(ATTRIB_BONEINDEX)->data;
    const auto& weight = s->Array(ATTRIB_BONEWEIGHT)->data;
    const TVec3 p = s->GetVertexPosition(v);
    TVec3 out;
    for (int k = 0; k < 4; ++k) {
        TMat4 m;
        // animMatrix is a flat float array with 16 floats per bone, so bone b's matrix starts at b
        // * 16.
        std::memcpy(m.Pointer(), mesh->animMatrix.data() + index[v * 4 + k] * 16, sizeof m);
        const TVec3 q = m.TimesPoint(p);
        // Bytes 128 and 127 give 128/255 + 127/255 = 1, so the four weights add up to a whole.
        const float w = weight[v * 4 + k] / 255.0f;
        out = {out.x + q.x * w, out.y + q.y * w, out.z + q.z * w};
    }
    return out;
}

// The bent bar at second t, by hand (BentBar's joints and keys), for a
// vertex standing at p: the converters turn the file's right-handed space
// into the engine's left-handed one by mirroring Z, which leaves a turn
// about Z as it is. Lower moves along X only when it has keys.
TVec3 BentBarAt(TVec3 p, float t, bool lowerMoves) {
    // a = t·π/2 is a quarter turn at t = 1; frame 15 at 30 frames a second gives t = 0.5, a turn
    // of 45°.
    const float a = t * 3.14159265f / 2, c = std::cos(a), s = std::sin(a);
    const float shift = lowerMoves ? t : 0;
    const TVec3 lower{p.x + shift, p.y, p.z};
    // The upper bone turns about the joint at (0, 1) and then shifts with the lower one; for
    // example p = (0, 2) at t = 1 without shift gives c = 0, s = 1 and so the point (-1, 1).
    const TVec3 upper{shift + p.x * c - (p.y - 1) * s, 1 + p.x * s + (p.y - 1) * c, p.z};
    // Vertices below y = 0.5 follow only the lower bone and vertices above 1.5 follow only the
    // upper one; those between take the midpoint, and z never changes.
    if (p.y < 0.5f) return lower;
    if (p.y > 1.5f) return upper;
    return {(lower.x + upper.x) / 2, (lower.y + upper.y) / 2, p.z};
}

TEST_F(ModelImport, SkinnedColladaBarBendsAsComputedByHand) {
    // Without keys of its own a bone still holds its vertices.
    for (const bool lowerMoves : {true, false}) {
        TDaeModel bar = BentBar();
        // With joint 0's keys gone, the lower bone stays still, which BentBarAt models when
        // lowerMoves is false.
        if (!lowerMoves) bar.joints[0].keys.clear();
        const std::string name = lowerMoves ? "bar" : "still";
        // A .dae goes through two steps, to .fbx and then to .gmf, and both files are left beside
        // the source, as checked below.
        TMesh* mesh = LoadMesh(data.Write(name + ".dae", ColladaText(bar)));
        ASSERT_TRUE(mesh) << name;
        EXPECT_TRUE(fs::exists(data.path() / (name + ".fbx")));
        EXPECT_TRUE(fs::exists(data.path() / (name + ".gmf")));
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
                // Compares against the bind-pose position; frame 24 gives t = 0.8.
                const TVec3 want = BentBarAt(s->GetVertexPosition(v), frame / 30.0f, lowerMoves);
                const TVec3 got = Skinned(mesh, s, v);
                SCOPED_TRACE(name + " frame " + std::to_string(frame) + " vertex " +
                             std::to_string(v));
                // Half-and-half weights are 128 and 127 of 255.
                EXPECT_NEAR(got.x, want.x, 0.01f);
                EXPECT_NEAR(got.y, want.y, 0.01f);
                EXPECT_NEAR(got.z, want.z, 0.01f);
            }
        }
    }
    EXPECT_TRUE(Logs("fbx2gmf: ")) << "the converter's counts are logged";
}

TEST_F(ModelImport, SecondLoadKeepsTheConvertedFile) {
    const std::string dae = data.Write("bar.dae", ColladaText(BentBar()));
    ASSERT_TRUE(LoadMesh(dae));
    // The converted file's time after the first load; the second load must leave it untouched.
    const auto converted = fs::last_write_time(data.path() / "bar.gmf");
    // The text must match the loader's log line exactly, double space included.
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

namespace vantor::test {
namespace {

// A 2 × 2 panel standing on the XZ plane, named "Panel", five units along
// +Z, painted with "Paint" (diffuse "paint.dds").
std::unique_ptr<aiScene> PanelScene() {
    // The aiScene owns every part allocated with new below and frees it when the unique_ptr
    // releases the scene.
    auto scene = std::make_unique<aiScene>();
    scene->mRootNode = new aiNode("Root");
    auto* panel = new aiNode("Panel");
    // Translation writes the matrix into its second argument and returns it, placing the panel
    // five units along +Z.
    panel->mTransformation = aiMatrix4x4::Translation(aiVector3D(0, 0, 5), panel->mTransformation);
    panel->mNumMeshes = 1;
    // The node refers to entry 0 of scene->mMeshes.
    panel->mMeshes = new unsigned[1]{0};
    scene->mRootNode->addChildren(1, &panel);

    auto* material = new aiMaterial();
    aiString name("Paint"), texture("paint.dds");
    material->AddProperty(&name, AI_MATKEY_NAME);
    material->AddProperty(&texture, AI_MATKEY_TEXTURE_DIFFUSE(0));
    scene->mNumMaterials = 1;
    scene->mMaterials = new aiMaterial* [1] { material };

    auto* mesh = new aiMesh();
    mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
    mesh->mNumVertices = 4;
    // The quad spans x −1..1 and y 0..2 at z 0 in the node's space; the node's translation then
    // moves it to z 5.
    mesh->mVertices = new aiVector3D[4]{{-1, 0, 0}, {1, 0, 0}, {1, 2, 0}, {-1, 2, 0}};
    mesh->mNormals = new aiVector3D[4]{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    mesh->mTextureCoords[0] = new aiVector3D[4]{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    mesh->mNumUVComponents[0] = 2;
    mesh->mNumFaces = 2;
    mesh->mFaces = new aiFace[2];
    // Both triangles turn counter-clockwise seen from +Z, the side the normals point to.
    const unsigned corners[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (int f = 0; f < 2; ++f) {
        mesh->mFaces[f].mNumIndices = 3;
        mesh->mFaces[f].mIndices = new unsigned[3]{corners[f][0], corners[f][1], corners[f][2]};
    }
    scene->mNumMeshes = 1;
    scene->mMeshes = new aiMesh* [1] { mesh };
    return scene;
}

TEST_F(ModelImport, GltfExportedByAssimpLoads) {
    const auto scene = PanelScene();
    // The same scene is exported once as text glTF and once as binary glb, and each is loaded in
    // turn.
    for (const auto& [format, file] : {std::pair{"gltf2", "panel.gltf"}, {"glb2", "panel.glb"}}) {
        const std::string path = (data.path() / file).string();
        Assimp::Exporter exporter;
        ASSERT_EQ(exporter.Export(scene.get(), format, path), AI_SUCCESS)
            << exporter.GetErrorString();
        TMesh* mesh = LoadMesh(path);
        ASSERT_TRUE(mesh) << file;
        EXPECT_EQ(Triangles(mesh), 2) << file;
        TEntity* panel = FindChild(mesh, "Panel");
        ASSERT_TRUE(panel && panel->GetClass() == CLASS_MESH) << file;
        ASSERT_EQ(CountSurfaces(static_cast<TMesh*>(panel)), 1);
        TSurface* s = GetSurface(static_cast<TMesh*>(panel), 1);
        // The surface's material name gets ".mat" added; the loader writes that file beside the
        // model, as checked after the loop.
        EXPECT_EQ(s->preferredMaterialName, "Paint.mat");
        // The front still faces where the normals point, towards -Z now.
        for (int t = 0; t < 2; ++t) {
            // The normal from the corner order must agree with the stored vertex normal, so the
            // mirroring kept the winding and the normals consistent.
            EXPECT_GT(FaceNormal(*s, t).Dot(s->GetVertexNormal(s->TriangleVertex(t, 0))), 0)
                << file;
            EXPECT_LT(FaceNormal(*s, t).z, 0) << file;
        }
        // Right-handed +Z is the engine's -Z.
        ExpectBox(VertexBounds(mesh), {-1, 0, -5}, {1, 2, -5});
    }
    EXPECT_NE(ReadFile((data.path() / "Paint.mat").string()).find("texture0=\"paint.dds\""),
              std::string::npos);
}

// A 1 × 2 × 3 box with six quads, 12 triangles in all: Red covers the two faces at z 0 and z 3,
// and Blue the other four without a texture.
constexpr const char* kBoxObj = R"(mtllib box.mtl
v 0 0 0
v 1 0 0
v 1 2 0
v 0 2 0
v 0 0 3
v 1 0 3
v 1 2 3
v 0 2 3
usemtl Red
f 1 2 3 4
f 5 8 7 6
usemtl Blue
f 1 5 6 2
f 4 3 7 8
f 1 4 8 5
f 2 6 7 3
)";

constexpr const char* kBoxMtl = R"(newmtl Red
Kd 1 0 0
map_Kd red.dds
newmtl Blue
Kd 0 0 1
)";

TEST_F(ModelImport, HandWrittenObjLoads) {
    data.Write("box.mtl", kBoxMtl);
    TMesh* mesh = LoadMesh(data.Write("box.obj", kBoxObj));
    ASSERT_TRUE(mesh);
    EXPECT_EQ(Triangles(mesh), 12);
    EXPECT_EQ(MaterialNames(mesh), (std::vector<std::string>{"Blue.mat", "Red.mat"}));
    // z runs 0..3 in the file and −3..0 in the engine.
    ExpectBox(VertexBounds(mesh), {0, 0, -3}, {1, 2, 0});
    const std::string red = ReadFile((data.path() / "Red.mat").string());
    EXPECT_NE(red.find("texture0=\"red.dds\""), std::string::npos) << red;
    // Kd 1 0 0 is written with an alpha of 1.
    EXPECT_NE(red.find("color=1,0,0,1"), std::string::npos) << red;
    // A .mat already there is the user's: it stays as it was.
    const std::string mine = data.Write("Blue.mat", "texture0=\"mine.dds\"\n");
    // Removing the converted file forces a new conversion, which would otherwise be skipped as
    // newer than its source.
    fs::remove(data.path() / "box.gmf");
    ASSERT_TRUE(LoadMesh(data.path().string() + "/box.obj"));
    EXPECT_EQ(ReadFile(mine), "texture0=\"mine.dds\"\n");
}

// A grid of n × n vertices as OBJ text.
std::string GridObj(int n) {
    std::string text;
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
            text += "v " + std::to_string(x) + " 0 " + std::to_string(z) + "\n";
    // Faces are quads of 1-based OBJ indices: a is corner (x, z), a + n the next row and a + 1 the
    // next column; n = 260 gives 67600 vertices, past 65535, and 259² quads.
    for (int z = 0; z + 1 < n; ++z)
        for (int x = 0; x + 1 < n; ++x) {
            const int a = z * n + x + 1;
            text += "f " + std::to_string(a) + " " + std::to_string(a + n) + " " +
                    std::to_string(a + n + 1) + " " + std::to_string(a + 1) + "\n";
        }
    return text;
}

// 300 bones, each holding a vertex of its own when spread, and a first
// vertex that hangs on all of them, most on the first ones.
std::string ManyBonesDae(bool spread) {
    TDaeModel m;
    for (int j = 0; j < 300; ++j)
        m.joints.push_back({"J" + std::to_string(j), -1, 0, float(j), 0, {}});
    for (int v = 0; v < 300; ++v) {
        // Triangle t: (0, t), (1, t), (0, t + 0.5), counter-clockwise.
        m.positions.insert(m.positions.end(),
                           {float(v % 3 == 1), v / 3 + (v % 3 == 2 ? 0.5f : 0.0f), 0});
        m.triangles.push_back(v);
        // When spread, vertex v hangs only on bone v, so all 300 bones are in use; otherwise every
        // vertex hangs on bone 0.
        m.weights.push_back({{spread ? v : 0, 1.0f}});
    }
    m.weights[0].clear();
    for (int j = 0; j < 300; ++j)
        m.weights[0].push_back({j, (300 - j) / 45150.0f});
    return ColladaText(m);
}

struct TImportCase {
    const char* name;
    const char* file;
    std::function<std::string()> bytes;
    // Any other value is the expected total over every surface.
    int triangles; // 0: the conversion fails
    // The end of the converter's one-line message; the empty default still matches, since Logs
    // only tests a prefix.
    const char* reason = "";
};

class ModelImportCases : public ModelImport, public ::testing::WithParamInterface<TImportCase> {};

TEST_P(ModelImportCases, ConvertOrSayWhyNot) {
    const TImportCase& c = GetParam();
    const std::string path = data.Write(c.file, c.bytes());
    TMesh* mesh = LoadMesh(path);
    // The converted file would sit beside the source under the same name.
    const fs::path gmf = fs::path(path).replace_extension(".gmf");
    if (c.triangles == 0) {
        EXPECT_FALSE(mesh);
        EXPECT_FALSE(fs::exists(gmf));
        // COLLADA fails in its second step, FBX to GMF.
        fs::path source = path;
        // For COLLADA, the file that fails is the intermediate .fbx.
        if (source.extension() == ".dae") source.replace_extension(".fbx");
        // The warning shows the path in lower case, while the converter's own line below keeps it
        // as written.
        EXPECT_EQ(Logged("Warning: Failed to convert \"" + LowerAscii(source.string()) + "\"."), 1);
        EXPECT_TRUE(Logs("fbx2gmf: cannot convert \"" + source.string() + "\": " + c.reason))
            << "the converter says why in one line";
        return;
    }
    ASSERT_TRUE(mesh);
    EXPECT_EQ(Triangles(mesh), c.triangles);
    // These limits hold for every case that loads, so the 300-bone and large-grid inputs must come
    // out reduced or split.
    EXPECT_LE(Bones(mesh), 256);
    for (TSurface* s : Surfaces(mesh)) {
        EXPECT_LE(CountVertices(s), 65535);
        // Normals made by the converter face the way the corners turn.
        for (int t = 0; t < CountTriangles(s); t += 97)
            ASSERT_GT(FaceNormal(*s, t).Dot(s->GetVertexNormal(s->TriangleVertex(t, 0))), 0) << t;
        if (!s->Array(ATTRIB_BONEWEIGHT)) continue;
        const auto& weight = s->Array(ATTRIB_BONEWEIGHT)->data;
        // The four weight bytes of each vertex must add up to exactly 255.
        for (int v = 0; v < CountVertices(s); ++v)
            ASSERT_EQ(weight[v * 4] + weight[v * 4 + 1] + weight[v * 4 + 2] + weight[v * 4 + 3],
                      255)
                << v;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ModelImportCases,
    ::testing::Values(
        TImportCase{"empty", "empty.fbx", [] { return std::string(); }, 0},
        TImportCase{"damaged_fbx", "damaged.fbx",
                    [] {
                        // The explicit length of 27 keeps the embedded zero bytes, which a plain
                        // C-string would cut off.
                        return std::string("Kaydara FBX Binary  \0\x1a\0\xe8\x1c\0\0", 27) +
                               std::string(64, '\xff');
                    },
                    0},
        TImportCase{"no_geometry", "words.obj", [] { return std::string("hello\n"); }, 0},
        // The four strongest of the 300 bones carry the vertex.
        TImportCase{"vertex_on_300_bones", "vertex.dae", [] { return ManyBonesDae(false); }, 100},
        TImportCase{"300_bones_in_use", "bones.dae", [] { return ManyBonesDae(true); }, 0,
                    "300 bones; a model may have at most 256"},
        TImportCase{"over_65535_vertices", "grid.obj", [] { return GridObj(260); }, 2 * 259 * 259},
        TImportCase{"spaces_in_the_name", "my model.obj",
                    [] { return std::string("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"); }, 1}),
    CaseName());

} // namespace
} // namespace vantor::test

namespace vantor::test {
namespace {

// The box of every skinned vertex of the mesh's own surfaces as posed now.
TBox PosedBounds(TMesh* mesh) {
    // Only the mesh's own surfaces are posed, not those of its children.
    TBox box;
    for (int i = 1; i <= CountSurfaces(mesh); ++i)
        for (int v = 0; v < CountVertices(GetSurface(mesh, i)); ++v)
            box.Add(Skinned(mesh, GetSurface(mesh, i), v));
    return box;
}

int Vertices(TEntity* e) {
    int n = 0;
    for (TSurface* s : Surfaces(e))
        n += CountVertices(s);
    return n;
}

TEST_F(ModelImport, DemoCharacterRoundTripsThroughGltf) {
    if (!fs::exists(bin + "/datagen")) GTEST_SKIP() << "the data generator is not built";
    TempDir generated;
    ASSERT_EQ(RunProgram({bin + "/datagen", generated.str()}), 0);
    TMesh* original =
        LoadMesh(generated.str() + "/Models/Characters/Orbiton/Mesh.gmf", nullptr, LOAD_UNIQUE);
    ASSERT_TRUE(original);
    // The loaded character is rebuilt as an aiScene, exported as glTF and loaded again, so both
    // meshes can be compared.
    const auto scene = TGltfScene().Build(original);
    const std::string gltf = (data.path() / "orbiton.gltf").string();
    Assimp::Exporter exporter;
    ASSERT_EQ(exporter.Export(scene.get(), "gltf2", gltf), AI_SUCCESS) << exporter.GetErrorString();

    TMesh* imported = LoadMesh(gltf, nullptr, LOAD_UNIQUE);
    ASSERT_TRUE(imported);
    EXPECT_EQ(Vertices(imported), Vertices(original));
    EXPECT_EQ(Bones(imported), Bones(original));
    EXPECT_EQ(AnimationLength(imported, 0), AnimationLength(original, 0));
    // The frames include a fractional one, 47.5, between keys.
    for (float frame : {10.0f, 47.5f, 120.0f}) {
        Animate(original, frame);
        Animate(imported, frame);
        const TBox want = PosedBounds(original);
        SCOPED_TRACE("frame " + std::to_string(frame));
        // Only the posed extent has to agree, not each vertex in order.
        ExpectBox(PosedBounds(imported), want.min, want.max);
    }
}

} // namespace
} // namespace vantor::test
