/*
 * Tests the GMF loader on files from the engine's writer and on hand-built fixture blocks. Each
 * test writes bytes or a TGmfEntity into the temporary folder and loads it. It then checks the
 * resulting mesh: its surfaces' vertex banks and indices, child bones and nodes, animation keys,
 * materials and the log. Materials come from .mat files written beside the model or under a
 * registered abstract path. The global animation-only switch is turned on for one load and off
 * straight after.
 */
#include "animation/animation.h"
#include "assets/gmf_fixture.h"
#include "assets/gmf_node.h"
#include "assets/gmf_writer.h"
#include "assets/material_api.h"
#include "assets/mesh_loader.h"
#include "assets/shared_asset.h"
#include "scene/entity_api.h"

namespace vantor::test {
namespace {

// Four vertices in two triangles, with every array kind and two texture coordinate sets. The bones
// are Hips and its child Spine, with 3 and 2 keys, under a Body mesh.
TGmfEntity Skinned() {
    TGmfSurface s;
    s.arrays = {
        {1, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, {}},
        {2, {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}, {}},
        {3, {0, 0, 1, 0, 1, 1, 0, 1}, {}},
        {3, {.5f, .5f, .25f, .25f, .75f, .75f, 1, 1}, {}},
        {4, {}, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 9}},
        {5, {1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0}, {}},
        {6, {0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0}, {}},
        {7, {}, {0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0}},
        {8, {}, {255, 0, 0, 0, 255, 0, 0, 0, 128, 127, 0, 0, 255, 0, 0, 0}},
    };
    s.indices = {0, 1, 2, 0, 2, 3};
    s.properties = {{"material", "skin.mat"}};

    TGmfEntity spine;
    spine.kind = GMF_BONE;
    spine.boneIndex = 1;
    // Spine sits 2 above Hips and is turned 90 degrees about y; the checks on its global height
    // and rotation read these back.
    spine.matrix = TMat4::FromTransRotScale({0, 2, 0}, TVec3{0, 90, 0}.ToQuat(), {1, 1, 1});
    spine.properties = {{"name", "Spine"}};
    spine.keys = {TMat4::Identity(), TMat4::FromTranslation({0, 2, 0})};

    TGmfEntity hips;
    hips.kind = GMF_BONE;
    hips.matrix = TMat4::FromTranslation({0, 1, 0});
    hips.properties = {{"name", "Hips"}};
    hips.keys = {TMat4::FromTranslation({0, 1, 0}),
                 TMat4::FromTransRotScale({0, 1.5f, 0}, TVec3{30, 0, 0}.ToQuat(), {2, 2, 2}),
                 TMat4::FromTranslation({1, 1, 0})};
    hips.children = {spine};

    TGmfEntity body;
    body.properties = {{"name", "Body"}};
    body.surfaces = {s};
    body.children = {hips};
    return body;
}

// Each frame becomes seven floats, translation then rotation quaternion x, y, z, w, and the result
// is compared with sequence 0's flat key list.
void ExpectKeys(const TEntity& e, const std::vector<TMat4>& frames) {
    const TAnimation* a = FindAnimation(e);
    ASSERT_TRUE(a && !a->sequences.empty() && a->sequences[0]);
    std::vector<float> expected;
    for (const TMat4& m : frames) {
        const TQuat q = m.Rotation();
        expected.insert(expected.end(), {m.tx, m.ty, m.tz, q.x, q.y, q.z, q.w});
    }
    EXPECT_EQ(a->sequences[0]->animkeys, expected);
}

TEST_F(GmfTest, RoundTripKeepsSurfacesBonesKeysPropertiesAndMaterials) {
    dir.Write("skin.mat", "where=folder\n");
    const TGmfEntity model = Skinned();
    const std::string path = dir.str() + "/skinned.gmf";
    // Saved through the writer to a real path, then read back by the loader alone.
    ASSERT_TRUE(SaveGMF(model, path));
    Ref<TMesh> mesh = TGMFMeshLoader().Load(path);
    ASSERT_TRUE(mesh);

    EXPECT_EQ(mesh->GetKey("name"), "Body");
    ASSERT_EQ(mesh->CountSurfaces(), 1);
    TSurface& s = *mesh->GetSurface(1);
    EXPECT_EQ(s.CountVertices(), 4);
    EXPECT_EQ(s.CountTriangles(), 2);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(s.IndiceVertex(i), model.surfaces[0].indices[i]);
    // Every kind lands in its bank byte for byte; the second texture set in set 1.
    const int attributes[] = {ATTRIB_POSITION,  ATTRIB_NORMAL,    ATTRIB_TEXCOORD0,
                              ATTRIB_TEXCOORD1, ATTRIB_COLOR,     ATTRIB_TANGENT,
                              ATTRIB_BINORMAL,  ATTRIB_BONEINDEX, ATTRIB_BONEWEIGHT};
    for (int a = 0; a < 9; ++a) {
        const TGmfVertexArray& in = model.surfaces[0].arrays[a];
        // Float arrays are compared as their raw in-memory bytes, four per float, since the banks
        // hold bytes.
        std::vector<std::uint8_t> bytes = in.bytes;
        if (!in.floats.empty()) {
            bytes.resize(in.floats.size() * 4);
            std::memcpy(bytes.data(), in.floats.data(), bytes.size());
        }
        ASSERT_TRUE(s.Array(attributes[a])) << a;
        EXPECT_EQ(s.Array(attributes[a])->data, bytes) << a;
    }
    EXPECT_EQ(GetMaterialKey(s.material, "where"), "folder");
    EXPECT_EQ(s.preferredMaterialName, "skin.mat");
    // The collision tree waits for its first use.
    EXPECT_EQ(s.updateCollisionNeeded, 1);

    TEntity* hips = mesh->FindChild("Hips");
    TEntity* spine = mesh->FindChild("Spine");
    ASSERT_TRUE(hips && spine);
    EXPECT_EQ(hips->GetClass(), CLASS_BONE);
    EXPECT_EQ(spine->GetParent(), hips);
    EXPECT_EQ(hips->animMatrixIndex, 0);
    EXPECT_EQ(spine->animMatrixIndex, 1);
    const TVec3 p = spine->GetPosition(1);
    // Hips at y = 1 plus Spine's local 2 gives a global height of 3.
    EXPECT_NEAR(p.y, 3, 1e-5);
    EXPECT_NEAR(spine->rotation.y, 90, 1e-3);
    ASSERT_TRUE(spine->originalmatinverse);
    EXPECT_EQ(*spine->originalmatinverse, spine->mat.Inverse());
    ExpectKeys(*hips, model.children[0].keys);
    ExpectKeys(*spine, model.children[0].children[0].keys);
    // The longest clip gives every entity its first length; bones deform the mesh.
    for (TEntity* e : {static_cast<TEntity*>(mesh.get()), hips, spine}) {
        // Hips has 3 keys and Spine 2, so every length is 3; the bone count is 2 for each entity.
        EXPECT_EQ(FindAnimation(*e)->sequencelength[0], 3);
        EXPECT_EQ(e->bonecount, 2);
    }
    EXPECT_EQ(s.bonecount, 2);
    EXPECT_EQ(hips->animMesh, mesh.get());
    EXPECT_EQ(mesh->queriesenabled, 1);
}

// Built without the writer: 8-bit indices, a capitalised key, a prefixed
// material, a NODE, a bone with n = 0 keys and a stored collision shape.
TEST_F(GmfTest, HandBuiltFileLoadsThroughLoadMesh) {
    dir.Write("rock.mat", "where=folder\n");
    const std::string surface =
        Block(10, "",
              {FloatArray(1, 3, {0, 0, 0, 2, 0, 0, 0, 2, 0}), IndexArray({2, 1, 0}, 2),
               Properties({{"Material", "abstract::Textures/rock.dds"}}), Block(11, "shape")});
    const std::string bytes =
        FileBlock({MeshBlock({Properties({{"Name", "Body"}, {"kind", "sto\rne"}}), surface,
                              Block(2, TBytes().Matrix(TMat4::FromTranslation({4, 0, 0})).s,
                                    {Properties({{"name", "Socket"}})}),
                              BoneBlock(0, {Block(8, TBytes().Int(0).s)})})});
    const std::string path = LowerAscii(dir.Write("Rock.gmf", bytes));

    TMesh* mesh = LoadMesh(path, nullptr, LOAD_UNIQUE);
    ASSERT_TRUE(mesh) << ::testing::PrintToString(log->lines);
    EXPECT_EQ(mesh->GetKey("name"), "Body");
    // The key "Name" reads back under "name", and the carriage return in the value is dropped.
    EXPECT_EQ(mesh->GetKey("kind"), "stone");
    ASSERT_EQ(CountSurfaces(mesh), 1);
    TSurface* s = GetSurface(mesh, 1);
    // 8-bit indices are widened to 16 bits; the first triangle starts with vertex 2, as written.
    EXPECT_EQ(s->indicearray->IndexSize(), 2);
    EXPECT_EQ(s->TriangleVertex(0, 0), 2);
    EXPECT_EQ(s->GetVertexPosition(1).x, 2);
    // The value names a .dds under an abstract:: prefix, yet rock.mat beside the model supplies
    // the material, and the surface keeps the whole value as its preferred name.
    EXPECT_EQ(GetMaterialKey(s->material, "where"), "folder");
    EXPECT_EQ(s->preferredMaterialName, "abstract::Textures/rock.dds");
    EXPECT_EQ(s->updateCollisionNeeded, 1); // the stored shape is not used
    // x1 = 2 comes from the vertex at (2, 0, 0).
    EXPECT_EQ(s->aabb.x1, 2);

    // The block 2 node becomes a mesh with no surfaces, moved 4 along x by its matrix.
    TEntity* socket = mesh->FindChild("Socket");
    ASSERT_TRUE(socket);
    EXPECT_EQ(socket->GetClass(), CLASS_MESH);
    EXPECT_EQ(static_cast<TMesh*>(socket)->CountSurfaces(), 0);
    EXPECT_EQ(socket->GetPosition(1).x, 4);
    ASSERT_EQ(mesh->CountChildren(), 2);
    TEntity* bone = mesh->GetChild(2);
    EXPECT_EQ(bone->GetClass(), CLASS_BONE);
    const TAnimation* a = FindAnimation(*bone);
    ASSERT_TRUE(a);
    // A key block with count 0 still gives an animation, with no sequences and length 0.
    EXPECT_TRUE(a->sequences.empty());
    EXPECT_EQ(a->sequencelength[0], 0);
    EXPECT_EQ(mesh->bonecount, 1);
}

TEST_F(GmfTest, MaterialsAreLookedForBesideTheModelThenThroughTheIndex) {
    const std::string property = Properties({{"material", "abstract::rock.mat"}});
    struct Case {
        bool beside, indexed;
        const char* where;
    };
    // With both files the one beside the model wins, with only the index file that one is used,
    // and with neither the surface gets no material.
    const Case cases[] = {{true, true, "folder"}, {false, true, "index"}, {false, false, ""}};
    int n = 0;
    for (const Case& c : cases) {
        // Each case uses its own subfolder, so files written by earlier cases are never found.
        const std::string sub = "case" + std::to_string(++n);
        if (c.beside) dir.Write(sub + "/model/rock.mat", "where=folder\n");
        if (c.indexed) dir.Write(sub + "/index/rock.mat", "where=index\n");
        // Only this case's index folder is registered.
        ClearAbstractPaths();
        RegisterAbstractPath(dir.str() + "/" + sub + "/index");
        log->lines.clear();
        Ref<TMesh> mesh =
            Load(FileBlock({MeshBlock({TriangleSurface({property})})}), sub + "/model/model.gmf");
        ASSERT_TRUE(mesh) << sub;
        TSurface* s = mesh->GetSurface(1);
        EXPECT_EQ(s->material ? GetMaterialKey(s->material, "where") : "", c.where) << sub;
        EXPECT_EQ(s->preferredMaterialName, "abstract::rock.mat");
        // The warning names rock.mat without the abstract:: prefix and appears only when neither
        // file exists.
        EXPECT_EQ(Logged("Warning: Failed to load material \"rock.mat\"."), c.where[0] ? 0 : 1)
            << sub;
    }
}

TEST_F(GmfTest, WrongVersionFailsWithItsNotification) {
    ::testing::internal::CaptureStderr();
    // Version field 2 in place of 1.
    EXPECT_FALSE(Load(FileBlock({MeshBlock({TriangleSurface()})}, 2)));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("File version not supported,"),
              std::string::npos);
    EXPECT_EQ(Entities(), 0);
}

TEST_F(GmfTest, BoneLimit) {
    for (int count : {256, 257}) {
        TBlocks bones;
        for (int i = 0; i < count; ++i)
            bones.push_back(BoneBlock(i % 256));
        log->lines.clear();
        Ref<TMesh> mesh = Load(FileBlock({MeshBlock(bones)}));
        EXPECT_EQ(bool(mesh), count == 256);
        EXPECT_EQ(Logged("Warning: Mesh exceeds maximum number of bones (256 allow, mesh has " +
                         std::to_string(count) + ")."),
                  count == 257);
        if (mesh) {
            EXPECT_EQ(mesh->bonecount, 256);
        }
    }
}

TEST_F(GmfTest, BareSurfaceIsWrappedInARootMesh) {
    Ref<TMesh> mesh = Load(FileBlock({TriangleSurface()}));
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->GetKey("name"), "Root");
    ASSERT_EQ(mesh->CountSurfaces(), 1);
    EXPECT_EQ(mesh->GetSurface(1)->CountTriangles(), 1);
    ASSERT_TRUE(mesh->localaabb);
    EXPECT_EQ(mesh->localaabb->y1, 1);
}

TEST_F(GmfTest, BareSkeletonIsWrappedInARootMesh) {
    Ref<TMesh> mesh = Load(FileBlock({BoneBlock(2, {BoneBlock(1)})}));
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->GetKey("name"), "Root");
    ASSERT_EQ(mesh->CountChildren(), 1);
    EXPECT_EQ(mesh->GetChild(1)->GetClass(), CLASS_BONE);
    // The bone count is 3 for two bones, one more than the highest index, 2.
    EXPECT_EQ(mesh->GetChild(1)->GetChild(1)->bonecount, 3);
}

TEST_F(GmfTest, WideAndNarrowIndicesBecomeSixteenBits) {
    for (int type : {2, 4, 7}) {
        Ref<TMesh> mesh = Load(FileBlock({MeshBlock({Block(
            10, "",
            {FloatArray(1, 3, {0, 0, 0, 1, 0, 0, 0, 1, 0}), IndexArray({1, 2, 0}, type)})})}));
        ASSERT_TRUE(mesh) << type;
        const TSurface& s = *mesh->GetSurface(1);
        EXPECT_EQ(s.indicearray->IndexSize(), 2);
        // Indices 1, 2, 0 as 16-bit little-endian words, whatever width they had in the file.
        EXPECT_EQ(s.indicearray->data, (std::vector<std::uint8_t>{1, 0, 2, 0, 0, 0})) << type;
    }
}

TEST_F(GmfTest, AnimationOnlyLoadingSkipsSurfaces) {
    const std::string keys =
        Block(8, TBytes().Int(2).Matrix(TMat4::Identity()).Matrix(TMat4::Identity()).s);
    // The switch is global, so it is turned off again right after the load.
    SetGMFAnimationOnly(1);
    Ref<TMesh> mesh = Load(FileBlock({MeshBlock({TriangleSurface(), BoneBlock(0, {keys})})}));
    SetGMFAnimationOnly(0);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->CountSurfaces(), 0);
    ASSERT_EQ(mesh->CountChildren(), 1);
    // The surface is skipped while the bone and its two keys are kept.
    EXPECT_EQ(FindAnimation(*mesh->GetChild(1))->sequences[0]->CountFrames(), 2);
}

TEST_F(GmfTest, DebugReadPrintsTheTree) {
    const std::string bytes = FileBlock({MeshBlock({Block(42, "ab")})});
    TMemoryStream stream(bytes.data(), static_cast<int64_t>(bytes.size()));
    Ref<TGMFNode> root = TGMFNode::Read(&stream, nullptr, "", 1);
    ASSERT_TRUE(root);
    // Each block prints as name, data size and child count inside braces, one tab deeper per
    // level. Id 42 prints as UNKNOWN 42 with its 2 bytes and no children.
    EXPECT_EQ(log->lines,
              (std::vector<std::string>{"{", "FILE, 4, 1", "\t{", "\tMESH, 64, 1", "\t\t{",
                                        "\t\tUNKNOWN 42, 2, 0", "\t\t}", "\t}", "}"}));
}

} // namespace
} // namespace vantor::test
