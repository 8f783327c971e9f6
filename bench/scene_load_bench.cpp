// Loading the sample's outdoor scene: the whole LoadScene into a fresh
// world, and its parsing alone (the scene reader with builders that make
// nothing). The reference reads the same bytes and splits them into lines
// and words with the standard library. Asset loading is the whole load less
// the parsing.
#include "headless_engine.h"
#include "outdoor_scene.h"
#include "ratio_reporter.h"
#include "scenefile/scene_reader.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace vantor;

const std::string& ScenePath() {
    static const std::string path = [] {
        bench::StartEngine();
        const auto dir = std::filesystem::temp_directory_path() / "vantor_scene_bench";
        std::filesystem::remove_all(dir);
        TWorld* world = CreateWorld();
        const bool ok = scenegen::WriteOutdoorScene(dir);
        FreeWorld(world);
        if (!ok) return std::string();
        RegisterAbstractPath(dir.string());
        return (dir / "outdoor.qsn").string();
    }();
    return path;
}

void BM_SceneLoad(benchmark::State& state) {
    if (ScenePath().empty()) return state.SkipWithError("the scene was not written");
    for (auto _ : state) {
        TWorld* world = CreateWorld();
        TPivot* root = LoadScene(ScenePath());
        FreeWorld(world);
        if (!root) return state.SkipWithError("the scene did not load");
    }
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_SceneParse(benchmark::State& state) {
    if (ScenePath().empty()) return state.SkipWithError("the scene was not written");
    for (auto _ : state) {
        int objects = 0;
        // Buffered as LoadScene reads it.
        TSceneReader reader(MakeRef<TBufferedStream>(ReadStream(ScenePath()), 1 << 16),
                            ScenePath());
        reader.ReadHeader();
        reader.ReadTopLevel([](const std::string&, const std::string&) {},
                            [&](TSceneBlock& block) {
                                objects += int(block.properties.size());
                                return TSceneItem{};
                            });
        benchmark::DoNotOptimize(objects);
    }
}
BENCHMARK(BM_SceneParse)->Unit(benchmark::kMicrosecond);

void BM_ReadAndTokenise(benchmark::State& state) {
    if (ScenePath().empty()) return state.SkipWithError("the scene was not written");
    for (auto _ : state) {
        std::ifstream file(ScenePath(), std::ios::binary);
        std::string line, word;
        int words = 0;
        while (std::getline(file, line)) {
            std::istringstream split(line);
            while (split >> word)
                ++words;
        }
        benchmark::DoNotOptimize(words);
    }
}
BENCHMARK(BM_ReadAndTokenise)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return vantor_bench::RunWithRatios(
        argc, argv,
        {{"BM_SceneParse", "BM_ReadAndTokenise", 0, false, true},
         {"BM_SceneLoad/min_time:2.000", "BM_SceneParse", 0, false, true}});
}
