// Loading a 2048x2048 DXT5 DDS with a full mip chain, from the page cache to
// the GL upload.

#include "assets/dds_loader.h"
#include "assets/dds_writer.h"
#include "platform/graphics.h"
#include "startup/engine_startup.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>

namespace {

// Random pixels from a fixed seed, so the same file is written on every run.
std::string MakeFile() {
    const std::string path =
        (std::filesystem::temp_directory_path() / "vantor_dds_bench.dds").string();
    vantor::TPixmap picture(2048, 2048, vantor::PF_RGBA8888);
    std::mt19937 random(7);
    for (auto& byte : picture.pixels)
        byte = static_cast<uint8_t>(random());
    vantor::SaveDDS(picture, path, vantor::DDS_DXT5, vantor::DDS_MIPMAPS);
    return path;
}

void BM_LoadDXT5(benchmark::State& state) {
    // The static means the file is written only once, on the first call.
    static const std::string path = MakeFile();
    const auto bytes = static_cast<int64_t>(std::filesystem::file_size(path));
    vantor::TDDSTextureLoader loader;
    for (auto _ : state) {
        auto texture = loader.Load(path);
        // Waits for the GL to finish, so the time includes the upload as well as the parse.
        glFinish();
        if (!texture) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(texture.get());
    }
    // The throughput counts the bytes of the file on disk, not the decoded texture.
    state.SetBytesProcessed(state.iterations() * bytes);
}
// Wall time: the upload may run on the driver's threads.
BENCHMARK(BM_LoadDXT5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    vantor::InitializeEngine();
    // Graphics must return 1 here, or there is no context to upload into.
    if (vantor::Graphics(64, 64) != 1) {
        std::fprintf(stderr, "no GL context\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Removes the file that MakeFile wrote.
    std::filesystem::remove(std::filesystem::temp_directory_path() / "vantor_dds_bench.dds");
    return 0;
}
