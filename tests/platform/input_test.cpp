/*
 * Tests two layers. VirtualKeyFromScancode maps SDL scancodes to the engine's key codes.
 * InputEvents feeds synthetic SDL events straight into HandleInputEvent, with no window, then
 * reads the hit counters, held states and mouse values. That input state is shared, so the fixture
 * resets it before and after each test.
 */
#include "platform/input.h"
#include "platform/sdl_input.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace vantor {
namespace {

// Both Enter keys give 13, letters and digits give their upper-case ASCII codes, and left and
// right modifiers share one code.
TEST(KeyCodes, ScancodesMapToVirtualKeys) {
    const struct {
        SDL_Scancode scancode;
        int key;
    } cases[] = {
        {SDL_SCANCODE_ESCAPE, 27},     {SDL_SCANCODE_RETURN, 13},
        {SDL_SCANCODE_KP_ENTER, 13},   {SDL_SCANCODE_UP, 38},
        {SDL_SCANCODE_DOWN, 40},       {SDL_SCANCODE_LEFT, 37},
        {SDL_SCANCODE_RIGHT, 39},      {SDL_SCANCODE_SPACE, 32},
        {SDL_SCANCODE_RSHIFT, 16},     {SDL_SCANCODE_LCTRL, 17},
        {SDL_SCANCODE_RALT, 18},       {SDL_SCANCODE_A, 65},
        {SDL_SCANCODE_W, 87},          {SDL_SCANCODE_Z, 90},
        {SDL_SCANCODE_0, 48},          {SDL_SCANCODE_9, 57},
        {SDL_SCANCODE_F1, 112},        {SDL_SCANCODE_F12, 123},
        {SDL_SCANCODE_KP_0, 96},       {SDL_SCANCODE_KP_5, 101},
        {SDL_SCANCODE_KP_8, 104},      {SDL_SCANCODE_KP_MULTIPLY, 106},
        {SDL_SCANCODE_KP_PLUS, 107},   {SDL_SCANCODE_KP_MINUS, 109},
        {SDL_SCANCODE_KP_PERIOD, 110}, {SDL_SCANCODE_KP_DIVIDE, 111},
        {SDL_SCANCODE_TAB, 9},         {SDL_SCANCODE_BACKSPACE, 8},
        {SDL_SCANCODE_DELETE, 46},     {SDL_SCANCODE_PAGEDOWN, 34},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VirtualKeyFromScancode(c.scancode), c.key) << SDL_GetScancodeName(c.scancode);
}

// -1 and SDL_NUM_SCANCODES lie just outside the scancode range; both give 0, as does the unknown
// scancode.
TEST(KeyCodes, UnknownAndOutOfRangeScancodesGiveZero) {
    EXPECT_EQ(VirtualKeyFromScancode(SDL_SCANCODE_UNKNOWN), 0);
    EXPECT_EQ(VirtualKeyFromScancode(-1), 0);
    EXPECT_EQ(VirtualKeyFromScancode(SDL_NUM_SCANCODES), 0);
}

class InputEvents : public ::testing::Test {
  protected:
    void SetUp() override { ResetInputState(); }
    void TearDown() override { ResetInputState(); }

    static void Key(Uint32 type, SDL_Scancode scancode, int repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = scancode;
        // A nonzero repeat marks an auto-repeated press, as SDL sends while a key is held.
        e.key.repeat = static_cast<Uint8>(repeat);
        HandleInputEvent(e);
    }
    static void Press(SDL_Scancode scancode) {
        Key(SDL_KEYDOWN, scancode);
        Key(SDL_KEYUP, scancode);
    }
    static void Window(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(id);
        HandleInputEvent(e);
    }
    static void Quit() {
        SDL_Event e{};
        e.type = SDL_QUIT;
        HandleInputEvent(e);
    }
};

// Two presses plus one lone down make 3. Reading resets the count, so the second read gives 0, and
// other keys stay untouched.
TEST_F(InputEvents, KeyHitCountsPressesSinceItsLastCallAndResets) {
    Press(SDL_SCANCODE_KP_8);
    Press(SDL_SCANCODE_KP_8);
    Key(SDL_KEYDOWN, SDL_SCANCODE_KP_8);
    EXPECT_EQ(KeyHit(KEY_NUMPAD8), 3);
    EXPECT_EQ(KeyHit(KEY_NUMPAD8), 0);
    EXPECT_EQ(KeyHit(KEY_UP), 0);
}

// Only the first down counts as a hit. The repeats neither add hits nor end the hold; the real
// key-up does.
TEST_F(InputEvents, RepeatsAreNeitherHitsNorReleases) {
    Key(SDL_KEYDOWN, SDL_SCANCODE_W);
    Key(SDL_KEYDOWN, SDL_SCANCODE_W, 1);
    Key(SDL_KEYDOWN, SDL_SCANCODE_W, 1);
    EXPECT_EQ(KeyHit(KEY_W), 1);
    EXPECT_EQ(KeyDown(KEY_W), 1);
    Key(SDL_KEYUP, SDL_SCANCODE_W);
    EXPECT_EQ(KeyDown(KEY_W), 0);
}

// Both shift keys map to KEY_SHIFT, so releasing the left one while the right is held must leave
// the code down.
TEST_F(InputEvents, KeyDownHoldsWhileEitherKeyOfASharedCodeIsDown) {
    Key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT);
    Key(SDL_KEYDOWN, SDL_SCANCODE_RSHIFT);
    Key(SDL_KEYUP, SDL_SCANCODE_LSHIFT);
    EXPECT_EQ(KeyDown(KEY_SHIFT), 1);
    Key(SDL_KEYUP, SDL_SCANCODE_RSHIFT);
    EXPECT_EQ(KeyDown(KEY_SHIFT), 0);
}

// A quit event and a window close each register as one Escape hit. Arriving together before a
// read, they still count once, and Escape never reads as held.
TEST_F(InputEvents, ACloseRequestIsOneEscapeHit) {
    Quit();
    EXPECT_EQ(KeyHit(KEY_ESCAPE), 1);
    Window(SDL_WINDOWEVENT_CLOSE);
    EXPECT_EQ(KeyHit(KEY_ESCAPE), 1);
    // Closing the last window also posts SDL_QUIT: still one request.
    Window(SDL_WINDOWEVENT_CLOSE);
    Quit();
    EXPECT_EQ(KeyHit(KEY_ESCAPE), 1);
    EXPECT_EQ(KeyDown(KEY_ESCAPE), 0);
}

// Focus loss clears held keys, but a hit recorded before it survives until the next KeyHit.
TEST_F(InputEvents, LosingFocusReleasesHeldKeysButKeepsHits) {
    Key(SDL_KEYDOWN, SDL_SCANCODE_D);
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(KeyDown(KEY_D), 0);
    EXPECT_EQ(KeyHit(KEY_D), 1);
}

TEST_F(InputEvents, FlushKeysForgetsHitsAndHeldKeys) {
    Key(SDL_KEYDOWN, SDL_SCANCODE_S);
    FlushKeys();
    EXPECT_EQ(KeyHit(KEY_S), 0);
    EXPECT_EQ(KeyDown(KEY_S), 0);
}

// Codes at or past KEY_CODE_COUNT, negative codes, and buttons 0, 4 and -3 all read as 0.
TEST_F(InputEvents, OutOfRangeKeysAndButtonsAreNeverHit) {
    for (int code : {-1, KEY_CODE_COUNT, 100000}) {
        EXPECT_EQ(KeyHit(code), 0);
        EXPECT_EQ(KeyDown(code), 0);
    }
    for (int button : {0, 4, -3}) {
        EXPECT_EQ(MouseHit(button), 0);
        EXPECT_EQ(MouseDown(button), 0);
    }
}

// The button event also sets the pointer position from its own coordinates. Wheel steps add up, so
// 2 + -5 = -3. MouseHit resets on reading, like KeyHit, and FlushMouse releases held buttons.
TEST_F(InputEvents, MouseButtonsPositionAndWheel) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 12;
    e.button.y = 34;
    HandleInputEvent(e);
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 2;
    HandleInputEvent(e);
    e.wheel.y = -5;
    HandleInputEvent(e);

    EXPECT_EQ(MouseDown(MOUSE_RIGHT), 1);
    EXPECT_EQ(MouseHit(MOUSE_RIGHT), 1);
    EXPECT_EQ(MouseHit(MOUSE_RIGHT), 0);
    EXPECT_EQ(MouseHit(MOUSE_MIDDLE), 0);
    EXPECT_EQ(MouseX(), 12);
    EXPECT_EQ(MouseY(), 34);
    EXPECT_EQ(MouseZ(), -3);
    FlushMouse();
    EXPECT_EQ(MouseDown(MOUSE_RIGHT), 0);
}

} // namespace
} // namespace vantor
