/*
 * Turns SDL events into polled keyboard and mouse state held in one function-local record. Presses
 * and clicks pile up as counts that the Hit queries hand out and reset to zero. Held keys, held
 * buttons, pointer position and the wheel total follow the latest events. Every query pumps
 * pending events first, losing focus releases everything held, and a window close followed by its
 * quit event counts as one Escape press.
 */
#include "platform/input.h"

#include "platform/sdl_input.h"
#include "platform/sdl_video.h"

#include <SDL2/SDL.h>

#include <array>

namespace vantor {

namespace {

// Indexed by button number, so slot 0 is unused and valid buttons run 1 to 3.
constexpr int kButtonCount = 4; // 1 left, 2 right, 3 middle

struct InputState {
    std::array<int, KEY_CODE_COUNT> hits{};
    // Held physical keys per code: both Shift keys share one code.
    std::array<int, KEY_CODE_COUNT> held{};
    std::array<int, kButtonCount> clicks{};
    std::array<int, kButtonCount> buttons{};
    int mousex = 0, mousey = 0, mousez = 0;
    // A window close is followed by SDL_QUIT in the same batch: one request,
    // one Escape press.
    bool closecounted = false;
};

InputState& State() {
    static InputState state;
    return state;
}

bool ValidKey(int key) {
    return key >= 0 && key < KEY_CODE_COUNT;
}
bool ValidButton(int button) {
    return button >= 1 && button < kButtonCount;
}

int ButtonFromSdl(int sdlbutton) {
    switch (sdlbutton) {
    case SDL_BUTTON_LEFT:
        return MOUSE_LEFT;
    case SDL_BUTTON_RIGHT:
        return MOUSE_RIGHT;
    case SDL_BUTTON_MIDDLE:
        return MOUSE_MIDDLE;
    default:
        return 0;
    }
}

void KeyEvent(const SDL_KeyboardEvent& e) {
    int key = VirtualKeyFromScancode(e.keysym.scancode);
    // Auto-repeat events are dropped, so holding a key yields a single press; a code of 0 is
    // ignored.
    if (key == 0 || e.repeat) return;
    InputState& s = State();
    if (e.type == SDL_KEYDOWN) {
        ++s.hits[key];
        ++s.held[key];
    } else if (s.held[key] > 0) {
        --s.held[key];
    }
}

void ButtonEvent(const SDL_MouseButtonEvent& e) {
    int button = ButtonFromSdl(e.button);
    if (button == 0) return;
    InputState& s = State();
    // A button event also carries the pointer position, which is taken even when no motion event
    // came before it.
    s.mousex = e.x;
    s.mousey = e.y;
    if (e.type == SDL_MOUSEBUTTONDOWN) {
        ++s.clicks[button];
        s.buttons[button] = 1;
    } else {
        s.buttons[button] = 0;
    }
}

void CloseRequest(bool quitevent) {
    InputState& s = State();
    // Trace for a close batch: the window event sets closecounted and adds one Escape, and the
    // SDL_QUIT that follows finds the flag, clears it and adds nothing. An SDL_QUIT on its own
    // adds one.
    if (quitevent && s.closecounted) {
        s.closecounted = false;
        return;
    }
    s.closecounted = !quitevent;
    ++s.hits[KEY_ESCAPE];
}

// Releases arrive at the window that has the focus: without it, held keys
// and buttons would stay down for good.
void ReleaseAll() {
    InputState& s = State();
    s.held.fill(0);
    s.buttons.fill(0);
}

int TakeCount(int& count) {
    int n = count;
    count = 0;
    return n;
}

} // namespace

void HandleInputEvent(const SDL_Event& event) {
    InputState& s = State();
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        KeyEvent(event.key);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        ButtonEvent(event.button);
        break;
    case SDL_MOUSEMOTION:
        s.mousex = event.motion.x;
        s.mousey = event.motion.y;
        break;
    case SDL_MOUSEWHEEL:
        s.mousez +=
            event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        break;
    case SDL_QUIT:
        CloseRequest(true);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) CloseRequest(false);
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
        break;
    default:
        break;
    }
}

void PumpEvents() {
    if (!VideoSubsystemRunning()) return;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        HandleInputEvent(event);
    // Cleared after each batch, so a quit event in a later batch counts as a request of its own.
    State().closecounted = false;
}

void ResetInputState() {
    State() = InputState{};
}

int KeyHit(int key) {
    PumpEvents();
    return ValidKey(key) ? TakeCount(State().hits[key]) : 0;
}

int KeyDown(int key) {
    PumpEvents();
    return ValidKey(key) && State().held[key] > 0 ? 1 : 0;
}

void FlushKeys() {
    PumpEvents();
    InputState& s = State();
    s.hits.fill(0);
    s.held.fill(0);
}

int MouseX() {
    PumpEvents();
    return State().mousex;
}

int MouseY() {
    PumpEvents();
    return State().mousey;
}

int MouseZ() {
    PumpEvents();
    return State().mousez;
}

int MouseHit(int button) {
    PumpEvents();
    return ValidButton(button) ? TakeCount(State().clicks[button]) : 0;
}

int MouseDown(int button) {
    PumpEvents();
    return ValidButton(button) ? State().buttons[button] : 0;
}

void MoveMouse(int x, int y) {
    // Warp, then pump to take in any motion event the warp caused, then set the position directly.
    // That way MouseX and MouseY give x and y even if the event has not arrived yet.
    if (SDL_Window* window = GraphicsWindow()) SDL_WarpMouseInWindow(window, x, y);
    PumpEvents();
    InputState& s = State();
    s.mousex = x;
    s.mousey = y;
}

void FlushMouse() {
    PumpEvents();
    InputState& s = State();
    s.clicks.fill(0);
    s.buttons.fill(0);
}

} // namespace vantor
