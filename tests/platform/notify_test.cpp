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

} // namespace
} // namespace vantor
