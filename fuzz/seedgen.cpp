// Writes the small seeds that come from the engine's own writers (GMF, DDS,
// surface streams) into <corpus>/<target>/; fuzz/make_seeds adds the rest.
#include "assets/dds_header.h"
#include "assets/dds_writer.h"
#include "assets/gmf_writer.h"
#include "geometry/mesh_api.h"
#include "geometry/surface.h"
#include "physics/shape.h"
#include "platform/stream.h"
#include "runtime/log.h"
#include "startup/engine_startup.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace vantor;

namespace {

// The corpus folder, set by main before any writer runs; each seed goes under root/<target>/.
std::filesystem::path root;

// False when the file cannot be opened or written, as the stream's state reports.
bool Write(const std::string& target, const std::string& file, const std::string& bytes) {
    std::filesystem::create_directories(root / target);
    std::ofstream out(root / target / file, std::ios::binary);
    out << bytes;
    return bool(out);
}

// --- GMF

TGmfSurface Triangles(const std::string& material) {
    // Four vertices and two triangles that share the edge from 1 to 2. Each float array holds four
    // vertices of 3 or 2 components (12 or 8 values), and each byte array holds four vertices of 4
    // (16 values).
    TGmfSurface s;
    s.arrays = {{1, {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, {}},
                {2, {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}, {}},
                {3, {0, 0, 1, 0, 0, 1, 1, 1}, {}},
                {4, {}, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 255}},
                {5, {1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0}, {}},
                {6, {0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0}, {}},
                {7, {}, {0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}},
                {8, {}, {128, 127, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 200, 55, 0, 0}}};
    s.indices = {0, 1, 2, 2, 1, 3};
    s.properties = {{"material", material}};
    return s;
}

TGmfEntity Bone(int index, float y) {
    TGmfEntity bone;
    bone.kind = GMF_BONE;
    bone.boneIndex = index;
    bone.matrix = TMat4::FromTranslation({0, y, 0});
    bone.properties = {{"name", "Bone" + std::to_string(index)}};
    // The keys run from the bone's own translation to one unit above it in y.
    bone.keys = {TMat4::FromTranslation({0, y, 0}), TMat4::FromTranslation({0, y + 1, 0})};
    return bone;
}

// Serializes the whole tree under root into memory and returns the bytes.
std::string Gmf(const TGmfEntity& root) {
    TMemoryStream out;
    WriteGMF(root, out);
    return out.Bytes();
}

bool WriteGmfSeeds() {
    // A skinned mesh: every vertex array, keys, a box and two bones.
    TGmfEntity mesh;
    mesh.properties = {{"name", "Body"}};
    TAABB box;
    // The box spans (0,0,0) to (1,1,0), the corners of the triangles' positions.
    box.Enclose({0, 0, 0}, true).Enclose({1, 1, 0}).Update();
    mesh.aabb = box;
    mesh.surfaces = {Triangles("good.mat")};
    mesh.keys = {TMat4::Identity(), TMat4::FromTranslation({0, 1, 0})};
    TGmfEntity first = Bone(0, 0);
    first.children = {Bone(1, 1)};
    mesh.children = {first};

    // A node above a mesh whose material names a damaged texture.
    TGmfEntity node;
    node.kind = GMF_NODE;
    node.properties = {{"name", "Root"}};
    TGmfEntity inner;
    inner.matrix = TMat4::FromTranslation({1, 2, 3});
    // The first material names the cut-short texture the fuzz support serves; the fuzz support
    // serves no file called missing.mat.
    inner.surfaces = {Triangles("bad.mat"), Triangles("missing.mat")};
    node.children = {inner};
    return Write("gmf", "skinned.gmf", Gmf(mesh)) && Write("gmf", "node.gmf", Gmf(node));
}

// --- DDS

bool WriteDdsSeeds() {
    std::filesystem::create_directories(root / "dds");
    TPixmap pixmap(8, 8, PF_RGBA8888);
    for (size_t i = 0; i < pixmap.pixels.size(); ++i)
        pixmap.pixels[i] = uint8_t(i * 37);
    const std::pair<const char*, int> formats[] = {{"dxt1.dds", DDS_DXT1},
                                                   {"dxt3.dds", DDS_DXT3},
                                                   {"dxt5.dds", DDS_DXT5},
                                                   {"rgba.dds", DDS_UNCOMPRESSED}};
    for (const auto& [file, format] : formats)
        if (!SaveDDS(pixmap, (root / "dds" / file).string(), format)) return false;
    // Written with 0 as the last argument, while the four files above use the writer's default.
    if (!SaveDDS(pixmap, (root / "dds" / "one_level.dds").string(), DDS_DXT1, 0)) return false;

    // A 4x4 DXT1 cube map: six faces of one block, written by hand (the
    // writer makes 2D files only).
    IDDSInfo h;
    h.dwSize = DDS_HEADER_SIZE;
    h.dwFlags = 0x81007;
    h.dwWidth = h.dwHeight = 4;
    h.dwMipMapCount = 1;
    h.ddpf_dwSize = 32;
    h.ddpf_dwFlags = DDPF_FOURCC;
    h.ddpf_dwFourCC = FourCC("DXT1");
    h.ddsCaps[0] = 0x1008;
    h.ddsCaps[1] = 0xFE00;
    std::string cube = "DDS ";
    h.Write(cube);
    // Six 8-byte blocks, one per face, all filled with the same byte.
    cube.append(6 * 8, '\x55');
    return Write("dds", "cube.dds", cube);
}

// --- Surface streams

std::string SurfaceStream(bool everything) {
    Ref<TSurface> s = MakeRef<TSurface>();
    s->AddVertex2(0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 255, 0, 0, 255);
    s->AddVertex2(1, 0, 0, 0, 0, 1, 1, 0, 1, 0, 0, 255, 0, 255);
    s->AddVertex2(0, 1, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0, 255, 255);
    s->AddTriangle(0, 1, 2);
    // The fuller stream adds tangents, binormals, and bone index and weight arrays filled with 0
    // and 255.
    if (everything) {
        s->UpdateTangentsAndBinormals();
        s->MakeArray(ATTRIB_BONEINDEX, 0);
        s->MakeArray(ATTRIB_BONEWEIGHT, 255);
    }
    TMemoryStream out;
    s->Save(&out);
    return out.Bytes();
}

bool WriteSurfaceSeeds() {
    return Write("surface_stream", "triangle.surf", SurfaceStream(false)) &&
           Write("surface_stream", "every_array.surf", SurfaceStream(true));
}

// --- Shape files

bool WritePhySeeds() {
    const TVec3 offset{0, 1, 0};
    const std::vector<TVec3> points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
    const std::vector<std::uint32_t> triangles = {0, 1, 2, 0, 2, 3};
    // The cone sits 2 units along x from the hull, which stays at the origin.
    const TShapeChild children[] = {{CreateConeShape(0.5f, 1), TMat4::FromTranslation({2, 0, 0})},
                                    {CreateHullShape(points), TMat4::Identity()}};
    const std::pair<const char*, Ref<TShape>> shapes[] = {
        {"box.phy", CreateBoxShape(1, 2, 3)},
        {"sphere.phy", CreateSphereShape(0.5f)},
        {"cylinder.phy", CreateCylinderShape(0.5f, 2, &offset)},
        {"null.phy", CreateNullShape()},
        {"tree.phy", CreateTreeShape(points, triangles)},
        {"compound.phy", CreateCompoundShape(children)},
    };
    for (const auto& [file, shape] : shapes) {
        TMemoryStream out;
        // A shape that failed to build, did not save, or could not be written stops the run at
        // that file.
        if (!shape || !shape->Save(out) || !Write("phy", file, out.Bytes())) return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seedgen <corpus folder>\n");
        // Exit code 2 for a wrong argument count and 1 for a failed write.
        return 2;
    }
    root = argv[1];
    // Logging is switched off before start-up, as the fuzz support does unless asked otherwise.
    LogEnabled = 0;
    InitializeEngine();
    // && stops at the first group that fails, so the groups after it are not written.
    const bool ok = WriteGmfSeeds() && WriteDdsSeeds() && WriteSurfaceSeeds() && WritePhySeeds();
    if (!ok) std::fprintf(stderr, "fuzz_seedgen: writing the seeds failed\n");
    return ok ? 0 : 1;
}
