// The audio device is opened once per process and the answer remembered.
#include "audio/audio_device.h"

#include <AL/alc.h>
#include <gtest/gtest.h>

#include <cstdlib>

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

} // namespace
} // namespace vantor::test
