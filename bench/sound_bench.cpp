// Decoding sounds: the engine's WAVE and Ogg Vorbis readers on a 10 s stereo
// file in memory, beside sox decoding the same files to raw PCM in the same
// run. Each side is timed by the CPU it used (sox's from the child's usage,
// so its start-up counts too: the file is long enough for decoding to
// dominate); throughput is MB of PCM per second, and the ratios
// engine / sox are printed after the runs.

#include "ratio_reporter.h"
#include "vantor.h"

#include "audio/sound_decode.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace vantor;

namespace {

// Forks and, in the child, hands execvp a null-terminated array of writable pointers into the
// strings, searching PATH for args[0]; a child whose exec fails leaves with 127 through _exit. The
// parent waits for it and returns its exit code, or -1 when it did not exit normally.
int Run(std::vector<std::string> argv) {
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> args;
        for (std::string& a : argv)
            args.push_back(a.data());
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Makes a folder named by the process id, has sox synthesise a 10 s stereo 16-bit 44.1 kHz sweep
// of two sines at half volume, then oggenc encode it; the WAVE must exist before oggenc runs.
struct TFiles {
    TFiles() {
        folder = std::filesystem::temp_directory_path() /
                 ("vantor-sound-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        wav = (folder / "music.wav").string();
        ogg = (folder / "music.ogg").string();
        Run({"sox", "-n", "-r", "44100", "-c", "2", "-b", "16", wav, "synth", "10", "sine",
             "220-880", "sine", "330-1320", "vol", "0.5"});
        Run({"oggenc", "-Q", "-q", "5", "-o", ogg, wav});
        // The target string is chosen by comparing the pointer, and both files are read whole so
        // the engine's timing never includes disk reads.
        for (const std::string* f : {&wav, &ogg}) {
            std::ifstream in(*f, std::ios::binary);
            std::ostringstream s;
            s << in.rdbuf();
            (f == &wav ? wavBytes : oggBytes) = s.str();
        }
    }
    // The error_code overload keeps a failed removal from throwing while statics are destroyed.
    ~TFiles() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::filesystem::path folder;
    std::string wav, ogg, wavBytes, oggBytes;
};

// The files are made on first use by any benchmark and removed at program exit.
TFiles& Files() {
    static TFiles files;
    return files;
}

// CPU time of the calling thread alone, so other threads and processes do not count.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// Counts user and system time of terminated, waited-for children only; Run waits, so one sox run
// is counted once Run returns.
double ChildSeconds() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// Only the thread CPU spent building the stream and decoding is reported per iteration; the byte
// count uses the last iteration's PCM size.
void Engine(benchmark::State& state, const std::string& bytes) {
    int64_t pcm = 0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        TMemoryStream stream(bytes.data(), int64_t(bytes.size()));
        TSoundSamples samples;
        std::string why;
        if (!DecodeSound(stream, &samples, &why)) state.SkipWithError(why.c_str());
        pcm = int64_t(samples.data.size());
        state.SetIterationTime(ThreadSeconds() - start);
    }
    state.SetBytesProcessed(state.iterations() * pcm);
}

void Sox(benchmark::State& state, const std::string& file) {
    // 10 s × 44100 frames × 2 channels × 2 bytes = 1,764,000 bytes, the PCM size of the
    // synthesised file.
    const int64_t pcm = 10 * 44100 * 4;
    for (auto _ : state) {
        const double start = ChildSeconds();
        if (Run({"sox", file, "-t", "raw", "/dev/null"}) != 0) state.SkipWithError("sox failed");
        state.SetIterationTime(ChildSeconds() - start);
    }
    state.SetBytesProcessed(state.iterations() * pcm);
}

void BM_EngineWave(benchmark::State& state) {
    Engine(state, Files().wavBytes);
}
void BM_SoxWave(benchmark::State& state) {
    Sox(state, Files().wav);
}
void BM_EngineOgg(benchmark::State& state) {
    Engine(state, Files().oggBytes);
}
void BM_SoxOgg(benchmark::State& state) {
    Sox(state, Files().ogg);
}

// Manual time reports the CPU seconds given to SetIterationTime and appends "/manual_time" to the
// names paired in main.
BENCHMARK(BM_EngineWave)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoxWave)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineOgg)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoxOgg)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return vantor_bench::RunWithRatios(argc, argv,
                                       {{"BM_EngineWave/manual_time", "BM_SoxWave/manual_time"},
                                        {"BM_EngineOgg/manual_time", "BM_SoxOgg/manual_time"}});
}
