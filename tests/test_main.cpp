// The test programs' entry: the environment every test expects, whether the
// program runs under ctest or by hand.
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Message boxes would block, SDL's signal handlers would swallow SIGTERM,
    // and there is no sound card: use OpenAL's silent device.
    setenv("VANTOR_NO_MSGBOX", "1", 0);
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("VANTOR_SOURCE_DIR", VANTOR_SOURCE_DIR, 0);
    setenv("VANTOR_BINARY_DIR", VANTOR_BINARY_DIR, 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
