/*
 * Checks that Notify writes its text plus a newline to standard error when VANTOR_NO_MSGBOX turns
 * message boxes off or no display can be reached. Each test leaves the variable set to 1, so later
 * tests never open a box.
 */
#include "platform/notify.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vantor {
namespace {

TEST(Notify, WithMessageBoxesOffTheTextGoesToStandardError) {
    ::setenv("VANTOR_NO_MSGBOX", "1", 1);
    for (int serious : {0, 1}) {
        testing::internal::CaptureStderr();
        Notify("File 'Animations.txt' doesn't exist.", serious);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "File 'Animations.txt' doesn't exist.\n");
    }
}

TEST(Notify, WithoutADisplayTheTextGoesToStandardError) {
    ::unsetenv("VANTOR_NO_MSGBOX");
    ::unsetenv("WAYLAND_DISPLAY");
    // Covers an empty DISPLAY and one naming a display that nothing answers on.
    for (const char* display : {"", ":4711"}) {
        ::setenv("DISPLAY", display, 1);
        testing::internal::CaptureStderr();
        Notify("OpenAL is not installed.", 1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "OpenAL is not installed.\n") << display;
    }
    ::setenv("VANTOR_NO_MSGBOX", "1", 1);
}

} // namespace
} // namespace vantor
