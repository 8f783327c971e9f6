// Resolving an "abstract::" name must stay one map look-up however large the
// index grows: asset loaders do it for every name they meet.

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include <zip.h>

#include "runtime/abstract_path.h"

namespace {

constexpr int kPackages = 4;
constexpr int kEntriesPerPackage = 25000;

std::string EntryName(int package, int entry) {
    char name[64];
    std::snprintf(name, sizeof name, "Models/P%d/Mesh%06d.GMF", package,
                  package * kEntriesPerPackage + entry);
    return name;
}

// A few packages of empty entries: far quicker to write and index than
// 100,000 loose files.
bool WritePackage(const std::string& path, int package) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) return false;
    for (int i = 0; i < kEntriesPerPackage; ++i) {
        zip_source_t* source = zip_source_buffer(archive, nullptr, 0, 0);
        if (!source || zip_file_add(archive, EntryName(package, i).c_str(), source, 0) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0;
}

class IndexFixture {
  public:
    IndexFixture() {
        char pattern[] = "/tmp/vantor-bench-XXXXXX";
        dir_ = mkdtemp(pattern) ? pattern : "";
        for (int p = 0; p < kPackages && !dir_.empty(); ++p) {
            if (!WritePackage(dir_ + "/data" + std::to_string(p) + ".pak", p)) dir_.clear();
        }
        if (!dir_.empty()) vantor::RegisterAbstractPath(dir_);
    }
    ~IndexFixture() {
        if (dir_.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    bool ok() const { return !dir_.empty(); }

  private:
    std::string dir_;
};

void BM_AbstractPathLookup(benchmark::State& state) {
    static IndexFixture fixture;
    if (!fixture.ok()) {
        state.SkipWithError("could not build the index");
        return;
    }
    // Spread the names so the measurement is not one hot cache line.
    std::vector<std::string> names;
    for (int i = 0; i < 1024; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "abstract::MESH%06d.gmf",
                      (i * 97) % (kPackages * kEntriesPerPackage));
        names.push_back(name);
    }
    size_t i = 0, found = 0;
    for (auto _ : state) {
        const std::string location = vantor::AbstractPath(names[i++ & 1023]);
        found += !location.empty();
        benchmark::DoNotOptimize(location);
    }
    state.counters["index"] = double(vantor::AbstractPathCount());
    if (found != size_t(state.iterations())) state.SkipWithError("a name was not found");
}
BENCHMARK(BM_AbstractPathLookup);

} // namespace

BENCHMARK_MAIN();
