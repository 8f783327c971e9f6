// The audio device is opened once per process and the answer remembered.
#include "audio/audio_device.h"
#include "runtime/log.h"
#include "startup/engine_startup.h"
#include "scene/world_api.h"

#include <AL/alc.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace vantor::test {
namespace {

TEST(AudioDevice, NullDriverOpensOnceAndKeepsItsContext) {
    // The tests run with ALSOFT_DRIVERS=null: a silent device.
    ASSERT_TRUE(AudioDeviceAvailable());
    ALCcontext* context = alcGetCurrentContext();
    ASSERT_NE(context, nullptr);
    EXPECT_TRUE(AudioDeviceAvailable());
    EXPECT_EQ(alcGetCurrentContext(), context);
}

TEST(AudioDevice, FailureIsRememberedWithoutTryingAgain) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In a fresh process: no driver can open, then a working one would.
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "nosuchdriver", 1);
            const bool first = AudioDeviceAvailable();
            setenv("ALSOFT_DRIVERS", "null", 1);
            const bool second = AudioDeviceAvailable();
            std::exit(!first && !second && alcGetCurrentContext() == nullptr ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(AudioDevice, ClosedDeviceStaysClosed) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool opened = AudioDeviceAvailable();
            CloseAudioDevice();
            std::exit(opened && !AudioDeviceAvailable() && !alcGetCurrentContext() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

struct TLines : TTextLineWriter {
    void WriteLine(const std::string& line) override { lines.push_back(line); }
    std::vector<std::string> lines;
};

TEST(AudioDevice, WithoutADeviceWorldsAreMadeAndOneWarningSaysSoundIsOff) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A machine without a sound card, as on a server or in a container.
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "nosuchdriver", 1);
            InitializeEngine();
            auto capture = std::make_unique<TLines>();
            TLines* log = capture.get();
            SetStandardOutput(std::move(capture));
            const bool made = CreateWorld() && CreateWorld();
            const bool silent = !AudioDeviceAvailable() && !alcGetCurrentContext();
            const bool warnedOnce =
                log->lines ==
                std::vector<std::string>{"Warning: No sound device could be opened: sound is off."};
            std::exit(made && silent && warnedOnce ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace vantor::test
