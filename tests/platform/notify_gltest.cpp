// Under a virtual screen without a window manager a message box would wait
// for a click nobody can give: the text goes to standard error instead.
#include "platform/notify.h"
#include "platform/window_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vantor {
namespace {

TEST(NotifyOnAVirtualScreen, WithoutAWindowManagerTheTextGoesToStandardError) {
    ASSERT_FALSE(MessageBoxCanBeAnswered()) << "a window manager runs on this display";
    ::unsetenv("VANTOR_NO_MSGBOX");
    testing::internal::CaptureStderr();
    Notify("File 'Animations.txt' doesn't exist.", 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "File 'Animations.txt' doesn't exist.\n");
    ::setenv("VANTOR_NO_MSGBOX", "1", 1);
}

} // namespace
} // namespace vantor
