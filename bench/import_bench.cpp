// A 100,000-triangle skinned model from FBX and glTF: converting it (the
// converter programs, started as the engine starts them) and loading the
// result, and loading it again once converted (the newer-than test skips the
// converter), against loading the converted GMF itself. The ratios are
// reported only: a conversion is a one-time step.
#include "ratio_reporter.h"

#include "headless_engine.h"

#include <assimp/Exporter.hpp>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

using namespace vantor;
namespace fs = std::filesystem;

// Four grids of 125 × 100 cells (100,000 triangles), each on two bones,
// the second of which turns over a second of keys.
constexpr int kGrids = 4, kCellsX = 125, kCellsZ = 100;

aiMesh* Grid(int g) {
    auto* m = new aiMesh();
    m->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
    const unsigned n = (kCellsX + 1) * (kCellsZ + 1);
    m->mNumVertices = n;
    m->mVertices = new aiVector3D[n];
    m->mNormals = new aiVector3D[n];
    m->mTextureCoords[0] = new aiVector3D[n];
    m->mNumUVComponents[0] = 2;
    auto* lower = new aiBone();
    auto* upper = new aiBone();
    lower->mName = "Lower";
    upper->mName = "Upper";
    upper->mOffsetMatrix =
        aiMatrix4x4::Translation(aiVector3D(-kCellsX / 2.0f, 0, 0), upper->mOffsetMatrix);
    lower->mNumWeights = upper->mNumWeights = n;
    lower->mWeights = new aiVertexWeight[n];
    upper->mWeights = new aiVertexWeight[n];
    for (unsigned z = 0, v = 0; z <= kCellsZ; ++z)
        for (unsigned x = 0; x <= kCellsX; ++x, ++v) {
            m->mVertices[v] = {float(x), float(g), float(z)};
            m->mNormals[v] = {0, 1, 0};
            m->mTextureCoords[0][v] = {float(x) / kCellsX, float(z) / kCellsZ, 0};
            const float w = float(x) / kCellsX;
            lower->mWeights[v] = {v, 1 - w};
            upper->mWeights[v] = {v, w};
        }
    m->mNumBones = 2;
    m->mBones = new aiBone* [2] { lower, upper };
    m->mNumFaces = 2 * kCellsX * kCellsZ;
    m->mFaces = new aiFace[m->mNumFaces];
    for (unsigned z = 0, f = 0; z < kCellsZ; ++z)
        for (unsigned x = 0; x < kCellsX; ++x) {
            const unsigned i = z * (kCellsX + 1) + x, below = i + kCellsX + 1;
            for (auto corners :
                 {std::array<unsigned, 3>{i, below, i + 1}, {i + 1, below, below + 1}}) {
                m->mFaces[f].mNumIndices = 3;
                m->mFaces[f++].mIndices = new unsigned[3]{corners[0], corners[1], corners[2]};
            }
        }
    return m;
}

std::unique_ptr<aiScene> Model() {
    auto scene = std::make_unique<aiScene>();
    scene->mRootNode = new aiNode("Root");
    auto* body = new aiNode("Body");
    body->mNumMeshes = kGrids;
    body->mMeshes = new unsigned[kGrids]{0, 1, 2, 3};
    auto* lower = new aiNode("Lower");
    auto* upper = new aiNode("Upper");
    upper->mTransformation =
        aiMatrix4x4::Translation(aiVector3D(kCellsX / 2.0f, 0, 0), upper->mTransformation);
    lower->addChildren(1, &upper);
    aiNode* children[] = {body, lower};
    scene->mRootNode->addChildren(2, children);
    scene->mNumMeshes = kGrids;
    scene->mMeshes = new aiMesh*[kGrids];
    for (int g = 0; g < kGrids; ++g)
        scene->mMeshes[g] = Grid(g);
    scene->mNumMaterials = 1;
    scene->mMaterials = new aiMaterial* [1] { new aiMaterial() };
    auto* channel = new aiNodeAnim();
    channel->mNodeName = "Upper";
    channel->mNumPositionKeys = channel->mNumRotationKeys = 2;
    channel->mPositionKeys =
        new aiVectorKey[2]{{0.0, {kCellsX / 2.0f, 0, 0}}, {1.0, {kCellsX / 2.0f, 0, 0}}};
    channel->mRotationKeys =
        new aiQuatKey[2]{{0.0, aiQuaternion()}, {1.0, aiQuaternion(aiVector3D(0, 0, 1), 1.0f)}};
    auto* animation = new aiAnimation();
    animation->mTicksPerSecond = 1;
    animation->mDuration = 1;
    animation->mNumChannels = 1;
    animation->mChannels = new aiNodeAnim* [1] { channel };
    scene->mNumAnimations = 1;
    scene->mAnimations = new aiAnimation* [1] { animation };
    return scene;
}

// Written once per process: model.fbx (ASCII, as dae2fbx writes it) and
// model.gltf in a folder of their own, with the GMF of each.
const fs::path& Folder() {
    static const fs::path folder = [] {
        const fs::path f = fs::temp_directory_path() / "vantor_import_bench";
        fs::create_directories(f);
        const auto scene = Model();
        Assimp::Exporter exporter;
        for (auto [format, file] : {std::pair{"fbxa", "model.fbx"}, {"gltf2", "model.gltf"}})
            if (exporter.Export(scene.get(), format, (f / file).string()) != AI_SUCCESS)
                std::fprintf(stderr, "cannot write %s: %s\n", file, exporter.GetErrorString());
        return f;
    }();
    return folder;
}

std::string Path(const char* file) {
    return (Folder() / file).string();
}

bool Load(const std::string& path) {
    TMesh* mesh = LoadMesh(path, nullptr, LOAD_UNIQUE);
    if (!mesh) return false;
    FreeEntity(mesh);
    return true;
}

void Start(benchmark::State& state, const std::string& source) {
    bench::StartEngine();
    if (!CurrentWorld()) CreateWorld();
    if (!Load(source)) state.SkipWithError("the model does not convert");
}

// Converting (the GMF removed first) and loading.
void BM_ConvertAndLoad(benchmark::State& state, const char* file) {
    const std::string source = Path(file);
    Start(state, source);
    const fs::path gmf = fs::path(source).replace_extension(".gmf");
    for (auto _ : state) {
        fs::remove(gmf);
        if (!Load(source)) state.SkipWithError("the conversion failed");
    }
}
BENCHMARK_CAPTURE(BM_ConvertAndLoad, fbx, "model.fbx")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ConvertAndLoad, gltf, "model.gltf")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Loading by the source's name once the GMF is there.
void BM_LoadConverted(benchmark::State& state, const char* file) {
    const std::string source = Path(file);
    Start(state, source);
    for (auto _ : state)
        if (!Load(source)) state.SkipWithError("the load failed");
}
BENCHMARK_CAPTURE(BM_LoadConverted, fbx, "model.fbx")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LoadConverted, gltf, "model.gltf")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The reference: the converted GMF by its own name.
void BM_LoadGmf(benchmark::State& state) {
    const std::string gmf = Path("model.gmf");
    Start(state, Path("model.fbx"));
    for (auto _ : state)
        if (!Load(gmf)) state.SkipWithError("the load failed");
}
BENCHMARK(BM_LoadGmf)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // The converters run in processes of their own: real time, not CPU time.
    return vantor_bench::RunWithRatios(
        argc, argv,
        {{"BM_ConvertAndLoad/fbx/real_time", "BM_LoadGmf/real_time"},
         {"BM_ConvertAndLoad/gltf/real_time", "BM_LoadGmf/real_time"},
         {"BM_LoadConverted/fbx/real_time", "BM_LoadGmf/real_time"},
         {"BM_LoadConverted/gltf/real_time", "BM_LoadGmf/real_time"}});
}
