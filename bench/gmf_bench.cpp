// Loading a 100,000-triangle GMF model from the page cache, against reading
// the same file with fread: the load should keep at least 30 % of fread's
// throughput.
#include "ratio_reporter.h"

#include "assets/gmf_arrays.h"
#include "assets/gmf_format.h"
#include "assets/gmf_loader.h"
#include "assets/gmf_node.h"
#include "assets/gmf_writer.h"
#include "geometry/mesh.h"
#include "platform/stream.h"
#include "startup/engine_startup.h"
#include "scene/world_api.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

namespace {

using namespace vantor;

// Four grids of 125 × 100 cells: 100,000 triangles, 50,904 vertices.
constexpr int kSurfaces = 4, kCellsX = 125, kCellsZ = 100;

// Per grid: 126 × 101 = 12,726 vertices at height y and two triangles per cell, 25,000 in all.
TGmfSurface Grid(float y) {
    TGmfSurface s;
    s.arrays = {{1, {}, {}}, {2, {}, {}}, {3, {}, {}}};
    for (int z = 0; z <= kCellsZ; ++z)
        for (int x = 0; x <= kCellsX; ++x) {
            // Array 0 takes xyz, array 1 an upward normal, and array 2 a texture coordinate from 0
            // to 1 along each axis.
            s.arrays[0].floats.insert(s.arrays[0].floats.end(), {float(x), y, float(z)});
            s.arrays[1].floats.insert(s.arrays[1].floats.end(), {0, 1, 0});
            s.arrays[2].floats.insert(s.arrays[2].floats.end(),
                                      {float(x) / kCellsX, float(z) / kCellsZ});
        }
    for (int z = 0; z < kCellsZ; ++z)
        for (int x = 0; x < kCellsX; ++x) {
            // Vertices are row-major, 126 to a row: the cell at x = 0, z = 1 has i = 126 and below
            // = 252, giving triangles 126, 252, 127 and 127, 252, 253; the largest index, 12,725,
            // fits in 16 bits.
            const auto i = static_cast<std::uint16_t>(z * (kCellsX + 1) + x);
            const auto below = static_cast<std::uint16_t>(i + kCellsX + 1);
            s.indices.insert(s.indices.end(), {i, below, static_cast<std::uint16_t>(i + 1),
                                               static_cast<std::uint16_t>(i + 1), below,
                                               static_cast<std::uint16_t>(below + 1)});
        }
    return s;
}

// Written once per process into the temporary folder.
const std::string& ModelPath() {
    // The function-local static runs the lambda once, so the model is built and saved on the first
    // call only; later calls return the same path.
    static const std::string path = [] {
        const std::string p =
            (std::filesystem::temp_directory_path() / "vantor_gmf_bench.gmf").string();
        TGmfEntity mesh;
        for (int i = 0; i < kSurfaces; ++i)
            mesh.surfaces.push_back(Grid(float(i)));
        // A failed save is only logged; the path is still returned, and the load in Prepare then
        // skips the benchmark.
        if (!SaveGMF(mesh, p)) std::fprintf(stderr, "cannot write %s\n", p.c_str());
        return p;
    }();
    return path;
}

void Prepare(benchmark::State& state) {
    InitializeEngine();
    if (!CurrentWorld()) CreateWorld();
    // The untimed load comes first, so a model that fails is reported as a skip instead of being
    // timed.
    if (!TGMFMeshLoader().Load(ModelPath())) state.SkipWithError("the model does not load");
}

void Count(benchmark::State& state) {
    // Bytes per iteration are the file's size in all three benchmarks, so their throughputs
    // compare directly.
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(std::filesystem::file_size(ModelPath())));
}

// The whole loader: tree, banks, boxes and the surfaces' collision shapes.
// Without a GL context nothing is uploaded.
void BM_GmfLoad(benchmark::State& state) {
    Prepare(state);
    for (auto _ : state) {
        Ref<TMesh> mesh = TGMFMeshLoader().Load(ModelPath());
        mesh->Free();
    }
    Count(state);
}
BENCHMARK(BM_GmfLoad)->Unit(benchmark::kMillisecond);

// The reader up to the surface banks: file, block tree and array data.
void BM_GmfReadBanks(benchmark::State& state) {
    Prepare(state);
    for (auto _ : state) {
        Ref<TStream> file = ReadStream(ModelPath());
        std::string bytes(static_cast<size_t>(file->Size()), '\0');
        file->Read(bytes.data(), file->Size());
        file->Close();
        TMemoryStream stream(bytes.data(), static_cast<int64_t>(bytes.size()));
        Ref<TGMFNode> root = TGMFNode::Read(&stream, nullptr, "", 0);
        int surfaces = 0;
        // std::function rather than auto lets the lambda call itself through the captured walk.
        std::function<void(const TGMFNode&)> walk = [&](const TGMFNode& node) {
            // Non-surface blocks are only walked through; a surface's children are read as banks
            // and not walked further.
            if (node.id != GMF_BLOCK_SURFACE) {
                for (const Ref<TGMFNode>& child : node.subnodes)
                    walk(*child);
                return;
            }
            TSurface s;
            for (const Ref<TGMFNode>& child : node.subnodes) {
                TGmfData data(*child);
                // Only vertex and index array blocks are decoded; other child blocks are ignored.
                if (child->id == GMF_BLOCK_VERTEXARRAY) ReadGmfVertexArray(data, s);
                if (child->id == GMF_BLOCK_INDICEARRAY) ReadGmfIndexArray(data, s);
            }
            surfaces += s.Check();
        };
        walk(*root);
        // The Check results summed over the surfaces must come to kSurfaces, 4, in each iteration,
        // otherwise the benchmark is skipped.
        if (surfaces != kSurfaces) state.SkipWithError("the banks do not check");
    }
    Count(state);
}
BENCHMARK(BM_GmfReadBanks)->Unit(benchmark::kMillisecond);

// The reference: the file's bytes into a buffer that is kept between runs.
void BM_FreadFile(benchmark::State& state) {
    std::vector<char> buffer(std::filesystem::file_size(ModelPath()));
    for (auto _ : state) {
        std::FILE* f = std::fopen(ModelPath().c_str(), "rb");
        const size_t got = f ? std::fread(buffer.data(), 1, buffer.size(), f) : 0;
        if (f) std::fclose(f);
        // A failed open gives got = 0, so it skips the same way as a short read.
        if (got != buffer.size()) state.SkipWithError("the file does not read");
        benchmark::DoNotOptimize(buffer.data());
    }
    Count(state);
}
BENCHMARK(BM_FreadFile)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // BM_GmfReadBanks is named in no pair here.
    return vantor_bench::RunWithRatios(argc, argv,
                                       {{"BM_GmfLoad", "BM_FreadFile", 0.30, true}});
}
