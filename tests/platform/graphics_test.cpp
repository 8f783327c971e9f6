/*
 * Runs without opening a display: the order of flip hooks, the stored title, and how Graphics
 * fails when no display is reachable.
 */
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace vantor {
namespace {

// Record appends the string passed as each hook's context, so calls lists the hooks in the order
// Flip ran them.
std::vector<std::string> calls;

void Record(void* context) {
    calls.push_back(static_cast<const char*>(context));
}

// Higher priority runs first, and equal priorities keep the order they were added in. The null
// hook is never called, and a second Flip runs the same five hooks, so hooks stay registered.
TEST(Graphics, FlipRunsHooksByPriorityThenInOrderAdded) {
    static const char* names[] = {"low", "first zero", "high", "second zero", "highest"};
    AddFlipHook(Record, -1, (void*)names[0]);
    AddFlipHook(Record, 0, (void*)names[1]);
    AddFlipHook(Record, 5, (void*)names[2]);
    AddFlipHook(Record, 0, (void*)names[3]);
    AddFlipHook(Record, 9, (void*)names[4]);
    AddFlipHook(nullptr, 100);

    calls.clear();
    Flip(0);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"highest", "high", "first zero", "second zero", "low"}));
    calls.clear();
    Flip();
    EXPECT_EQ(calls.size(), 5u);
}

TEST(Graphics, TitleIsKeptWithoutADisplay) {
    SetAppTitle("Tamblor - Animation Demo ");
    EXPECT_EQ(AppTitle(), "Tamblor - Animation Demo ");
    EXPECT_EQ(GraphicsWidth(), 0);
    EXPECT_EQ(GraphicsHeight(), 0);
}

TEST(Graphics, WithoutADisplayOpeningFailsAtOnceAndSaysWhy) {
    // The threadsafe style runs the block in a freshly started copy of the binary, so the unset
    // variables never reach the parent. The child exits 0 only if Graphics returned 0, the width
    // stayed 0 and the error names the missing display.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // SDL would fall back to a driver that shows nothing; only when asked for
    // by name may it.
    EXPECT_EXIT(
        {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            unsetenv("SDL_VIDEODRIVER");
            const bool failed = Graphics(64, 64, 0, 60, 0) == 0 && GraphicsWidth() == 0;
            const bool said = GraphicsError().find("no display") != std::string::npos;
            std::exit(failed && said ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace vantor
