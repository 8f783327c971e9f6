// What OpenAL plays, captured by its wave-file backend and measured with
// sox. The device opens once per process, so each capture runs in a child
// process of its own (a death test) with a configuration that selects the
// wave backend; the parent measures the file it wrote.
#include "audio/sound_fixture.h"

#include "audio/audio_device.h"
#include "scene/entity_api.h"
#include "scene/pivot.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

namespace vantor::test {
namespace {

// The folder shared with the child processes: a death test re-runs the test
// from its start in a fresh process, which inherits the environment.
constexpr const char* kFolderVariable = "VANTOR_SOUND_CAPTURE_DIR";

// Sources to play, made once the world and the device exist.
using TPlay = std::function<std::vector<Ref<TSource>>()>;

// In the child: opens the wave device, plays until every source has
// stopped, and closes the device so that the file is complete.
int Capture(const std::string& folder, const std::string& channels, const TPlay& play) {
    const std::string conf = folder + "/alsoft.conf";
    std::ofstream(conf)
        << "[general]\ndrivers = wave\nchannels = " << channels
        << "\nsample-type = int16\nfrequency = 44100\nhrtf = false\nstereo-mode = speakers\n"
           "stereo-encoding = panpot\n[wave]\nfile = "
        << folder << "/mix.wav\n";
    // The test runner's silent driver would win over the configuration.
    unsetenv("ALSOFT_DRIVERS");
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    LogEnabled = 0;
    InitializeEngine();
    if (!CreateWorld() || !AudioDeviceAvailable()) return 2;
    const std::vector<Ref<TSource>> sources = play();
    for (const Ref<TSource>& s : sources)
        for (int i = 0; i < 1000 && s->GetState() != SOURCE_STOPPED; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    StopOpenAL();
    return 0;
}

struct TLevels {
    double length = 0, rms = 0, frequency = 0;
};

// sox's statistics of one channel (1 left, 2 right) of the mix, with the
// silence before and after the sound cut off; all 0 for a silent mix.
TLevels Measure(const std::string& wav, int channel) {
    const std::string out = wav + ".stat";
    EXPECT_EQ(
        RunProgram({"sox", wav, "-n", "remix", std::to_string(channel), "silence", "1", "0.0001",
                    "0.2%", "reverse", "silence", "1", "0.0001", "0.2%", "reverse", "stat"},
                   "", out),
        0);
    const std::string text = ReadFile(out);
    const auto value = [&](const char* label) {
        const size_t at = text.find(label);
        return at == std::string::npos ? 0.0 : std::atof(text.c_str() + text.find(':', at) + 1);
    };
    // Nothing is left of a silent channel (sox gives its RMS as "nan").
    const double length = value("Length (seconds)");
    if (!(length > 0)) return {};
    return {length, value("RMS     amplitude"), value("Rough   frequency")};
}

class SoundCaptureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        if (const char* shared = std::getenv(kFolderVariable)) {
            folder = shared;
        } else {
            owned_ = std::make_unique<TempDir>();
            folder = owned_->str();
            setenv(kFolderVariable, folder.c_str(), 1);
        }
        mix = folder + "/mix.wav";
    }
    void TearDown() override {
        if (owned_) unsetenv(kFolderVariable);
    }

    // Plays in a child process; the mix is then in `mix`.
    void Play(const TPlay& play, const std::string& channels = "stereo") {
        std::remove(mix.c_str());
        EXPECT_EXIT(std::exit(Capture(folder, channels, play)), ::testing::ExitedWithCode(0), "");
    }

    std::string folder, mix;

  private:
    std::unique_ptr<TempDir> owned_;
};

std::vector<Ref<TSource>> Sources(Ref<TSource> source) {
    return {source};
}

TEST_F(SoundCaptureTest, ToneFromSoxPlaysAtItsPitchLevelAndLength) {
    const std::string tone = SoxTone(folder, "tone.wav", 0.2);
    // On a mono output a sound at the listener arrives at its own level.
    Play([&] { return Sources(PlaySound(LoadSound(tone))); }, "mono");
    const TLevels made = Measure(tone, 1), heard = Measure(mix, 1);
    EXPECT_NEAR(made.rms, 0.5 / std::sqrt(2.0), 0.001);
    EXPECT_NEAR(heard.frequency, 440, 5);
    EXPECT_NEAR(heard.length, 0.2, 0.005);
    EXPECT_NEAR(heard.rms, made.rms, made.rms * 0.02);
}

TEST_F(SoundCaptureTest, StereoFilePlaysForItsWholeLengthOnItsOwnSides) {
    const std::string tone = SoxTone(folder, "stereo.wav", 0.5, 2, {"440", "660"});
    Play([&] { return Sources(PlaySound(LoadSound(tone))); });
    const TLevels left = Measure(mix, 1), right = Measure(mix, 2);
    for (const TLevels& side : {left, right}) {
        EXPECT_NEAR(side.length, 0.5, 0.005);
        EXPECT_NEAR(side.rms, 0.5 / std::sqrt(2.0), 0.01);
    }
    EXPECT_NEAR(left.frequency, 440, 5);
    EXPECT_NEAR(right.frequency, 660, 5);
}

// The sound emitted by a pivot at `at`.
std::vector<Ref<TSource>> EmitAt(const TVec3& at, const std::string& file, float range) {
    TPivot* pivot = CreatePivot();
    PositionEntity(pivot, at);
    return Sources(EmitSound(pivot, LoadSound(file), range));
}

TEST_F(SoundCaptureTest, ASourceOnTheListenersRightIsLouderOnTheRight) {
    const std::string tone = SoxTone(folder, "tone.wav", 0.2);
    // The listener looks along +Z, then along -Z: +X is on its right, then its left.
    for (const float ahead : {1.f, -1.f}) {
        Play([&] {
            CreateListener()->AlignToVector({0, 0, ahead}, 3);
            return EmitAt({5, 0, 0}, tone, 100);
        });
        const double left = Measure(mix, 1).rms, right = Measure(mix, 2).rms;
        if (ahead > 0)
            EXPECT_GT(right, 2 * left);
        else
            EXPECT_GT(left, 2 * right);
    }
}

TEST_F(SoundCaptureTest, GainFallsLinearlyToSilenceAtTheRange) {
    const std::string tone = SoxTone(folder, "tone.wav", 0.2);
    // Ahead of the listener, which stays at the origin looking along +Z.
    double rms[4] = {};
    const float range = 20, distances[4] = {0, range / 2, range, range * 1.5f};
    for (int i = 0; i < 4; ++i) {
        Play([&] { return EmitAt({0, 0, distances[i]}, tone, range); });
        rms[i] = Measure(mix, 1).rms;
    }
    ASSERT_GT(rms[0], 0.1);
    EXPECT_NEAR(rms[1] / rms[0], 0.5, 0.05);
    EXPECT_EQ(rms[2], 0);
    EXPECT_EQ(rms[3], 0);
}

} // namespace
} // namespace vantor::test
