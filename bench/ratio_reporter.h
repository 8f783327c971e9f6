#pragma once
// Runs the registered benchmarks and then prints, for each named pair, the
// engine's time over its reference's: on a shared machine the ratio of two
// runs in one process is what holds, not either time. With repetitions the
// median of each side is used.
//
//   int main(int argc, char** argv) {
//       return RunWithRatios(argc, argv, {{"BM_Engine", "BM_Reference", 1.2}});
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
    bool inverse = false;  // report reference/engine (a throughput share)
};

class TRatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations <= 0) continue;
            const double seconds = run.real_accumulated_time / double(run.iterations);
            if (run.run_type == Run::RT_Iteration)
                seconds_[run.run_name.str()].push_back(seconds);
            else if (run.aggregate_name == "median") // repetitions reported as aggregates only
                medians_[run.run_name.str()] = seconds;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The median seconds per iteration, or 0 when the benchmark did not run.
    double Median(const std::string& name) const {
        auto it = seconds_.find(name);
        if (it == seconds_.end() || it->second.empty()) {
            auto median = medians_.find(name);
            return median == medians_.end() ? 0 : median->second;
        }
        std::vector<double> s = it->second;
        std::nth_element(s.begin(), s.begin() + s.size() / 2, s.end());
        return s[s.size() / 2];
    }

  private:
    std::map<std::string, std::vector<double>> seconds_;
    std::map<std::string, double> medians_;
};

inline int RunWithRatios(int argc, char** argv, const std::vector<TRatio>& ratios) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const TRatio& r : ratios) {
        const double e = reporter.Median(r.engine), ref = reporter.Median(r.reference);
        if (e <= 0 || ref <= 0) continue; // filtered out
        const double ratio = r.inverse ? ref / e : e / ref;
        std::printf("ratio %s %s %s: %.2f", r.engine.c_str(), r.inverse ? "share of" : "/",
                    r.reference.c_str(), ratio);
        if (r.target > 0)
            std::printf(" (target %s %.2f: %s)", r.inverse ? ">=" : "<=", r.target,
                        (r.inverse ? ratio >= r.target : ratio <= r.target) ? "met" : "missed");
        std::printf("\n");
    }
    benchmark::Shutdown();
    return 0;
}

} // namespace vantor_bench
