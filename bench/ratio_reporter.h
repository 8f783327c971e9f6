#pragma once
// Runs the registered benchmarks and then prints, for each named pair, the
// engine's time over its reference's: on a shared machine the ratio of two
// runs in one process is what holds, not either time. With repetitions the
// median of each side is used.
//
//   int main(int argc, char** argv) {
//       return RunWithRatios(argc, argv, {{"BM_Engine/1000", "BM_Reference/1000", 1.2}});
//   }

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace vantor_bench {

struct TRatio {
    std::string engine;    // the name as the console prints it ("BM_X/1000")
    std::string reference; // the same for the reference
    double target = 0;     // the most the ratio may be; 0: report only
    bool inverse = false;  // report reference/engine (a share of its throughput)
    // Judge by CPU time: right for single-threaded work on a loaded machine,
    // where real time also counts the time other processes ran. Work that
    // waits for other threads (the GL) is judged by real time.
    bool byCpu = false;
};

class TRatioReporter : public benchmark::ConsoleReporter {
  public:
    struct TTimes {
        double real = 0, cpu = 0; // seconds per iteration
    };

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations <= 0) continue;
            const TTimes t{run.real_accumulated_time / double(run.iterations),
                           run.cpu_accumulated_time / double(run.iterations)};
            if (run.run_type == Run::RT_Iteration)
                runs_[run.run_name.str()].push_back(t);
            else if (run.aggregate_name == "median") // repetitions reported as aggregates only
                medians_[run.run_name.str()] = t;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The median of the runs (each time on its own), zeros when it did not run.
    TTimes Median(const std::string& name) const {
        auto it = runs_.find(name);
        if (it == runs_.end() || it->second.empty()) {
            auto median = medians_.find(name);
            return median == medians_.end() ? TTimes{} : median->second;
        }
        std::vector<double> real, cpu;
        for (const TTimes& t : it->second)
            real.push_back(t.real), cpu.push_back(t.cpu);
        return {MedianOf(real), MedianOf(cpu)};
    }

  private:
    static double MedianOf(std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    }

    std::map<std::string, std::vector<TTimes>> runs_;
    std::map<std::string, TTimes> medians_;
};

// "129 ns", "18.9 us", "3.42 ms": three digits in the unit that fits.
inline std::string Duration(double seconds) {
    const char* units[] = {"ns", "us", "ms", "s"};
    double v = seconds * 1e9;
    int u = 0;
    while (u < 3 && v >= 1000)
        v /= 1000, ++u;
    char text[32];
    std::snprintf(text, sizeof text, "%.3g %s", v, units[u]);
    return text;
}

inline int RunWithRatios(int argc, char** argv, const std::vector<TRatio>& ratios) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const TRatio& r : ratios) {
        const TRatioReporter::TTimes e = reporter.Median(r.engine),
                                     ref = reporter.Median(r.reference);
        if (e.real <= 0 || ref.real <= 0 || e.cpu <= 0 || ref.cpu <= 0) continue; // filtered out
        auto ratio = [&](double engine, double reference) {
            return r.inverse ? reference / engine : engine / reference;
        };
        const double real = ratio(e.real, ref.real), cpu = ratio(e.cpu, ref.cpu);
        std::printf("ratio %s %s %s: %.2f real (%s / %s), %.2f CPU (%s / %s)", r.engine.c_str(),
                    r.inverse ? "share of" : "/", r.reference.c_str(), real,
                    Duration(e.real).c_str(), Duration(ref.real).c_str(), cpu,
                    Duration(e.cpu).c_str(), Duration(ref.cpu).c_str());
        if (r.target > 0) {
            const double judged = r.byCpu ? cpu : real;
            const bool met = r.inverse ? judged >= r.target : judged <= r.target;
            std::printf(" (target by %s %s %.2f: %s)", r.byCpu ? "CPU" : "real",
                        r.inverse ? ">=" : "<=", r.target, met ? "met" : "missed");
        }
        std::printf("\n");
    }
    benchmark::Shutdown();
    return 0;
}

} // namespace vantor_bench
