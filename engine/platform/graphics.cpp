/*
 * Keeps the one window, its GL context and the flip hooks in a function-local Display record,
 * which Graphics fills and EndGraphics resets. Graphics first tears down any previous display and
 * asks SDL for a 2.1 compatibility context. In full-screen mode it tries a real mode switch, then
 * a borderless window. Once the context is current, GLEW loads the GL entry points. Flip presents
 * the frame, pumps input events and then runs the hooks in priority order. The failure text and
 * the context counter live outside Display, so they outlive EndGraphics.
 */
#include "platform/graphics.h"

#include "platform/sdl_input.h"
#include "platform/sdl_video.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <vector>

namespace vantor {

namespace {

struct FlipHook {
    void (*hook)(void*);
    int priority;
    void* context;
};

struct Display {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    int width = 0;
    int height = 0;
    bool fullscreen = false;
    int swapinterval = -1; // unknown until first set
    std::string title;
    std::vector<FlipHook> hooks;
};

Display& D() {
    static Display display;
    return display;
}

void RequestContextAttributes() {
    // 2.1 without a profile mask gives the newest compatibility context the
    // driver has (4.5 on llvmpipe), so old and new GL calls both work.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

SDL_Window* CreateWindowed(const char* title, int width, int height, Uint32 extra) {
    return SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                            SDL_WINDOW_OPENGL | extra);
}

// Full screen at the closest display mode; null where the mode cannot be
// switched or does not give the size asked for.
SDL_Window* CreateFullscreen(const char* title, int width, int height, int hertz) {
    SDL_DisplayMode want{};
    want.w = width;
    want.h = height;
    want.refresh_rate = hertz;
    SDL_DisplayMode mode{};
    // Only the refresh rate may differ from the request. A closest mode of another size is
    // refused, so the borderless fallback can keep the exact size asked for.
    if (!SDL_GetClosestDisplayMode(0, &want, &mode) || mode.w != width || mode.h != height)
        return nullptr;
    SDL_Window* window =
        SDL_CreateWindow(title, 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_FULLSCREEN);
    if (!window) return nullptr;
    if (SDL_SetWindowDisplayMode(window, &mode) != 0) {
        SDL_DestroyWindow(window);
        return nullptr;
    }
    return window;
}

SDL_Window* CreateBorderless(const char* title, int width, int height) {
    SDL_Window* window =
        SDL_CreateWindow(title, 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS);
    // Raised so the borderless window that stands in for full screen starts in front.
    if (window) SDL_RaiseWindow(window);
    return window;
}

int contextGeneration = 0;

bool CreateContext(Display& d) {
    d.context = SDL_GL_CreateContext(d.window);
    if (!d.context || SDL_GL_MakeCurrent(d.window, d.context) != 0) return false;
    // Counted once the context is current and before GLEW runs, so a context whose GLEW load fails
    // still changes the generation.
    ++contextGeneration;
    // glewExperimental makes GLEW load entry points without relying on the driver's extension
    // list.
    glewExperimental = GL_TRUE;
    GLenum status = glewInit();
    // GLEW reports "no GLX display" when SDL runs on EGL, after it has
    // loaded every entry point all the same.
    return status == GLEW_OK || status == GLEW_ERROR_NO_GLX_DISPLAY;
}

void SetSwapInterval(Display& d, int interval) {
    // swapinterval starts at -1, so the first Flip after opening always sets it. Later calls skip
    // SDL while the value stays the same.
    if (d.swapinterval == interval) return;
    SDL_GL_SetSwapInterval(interval);
    d.swapinterval = interval;
}

void RunFlipHooks() {
    // A copy: a hook may add hooks while they run.
    std::vector<FlipHook> hooks = D().hooks;
    for (const FlipHook& h : hooks)
        h.hook(h.context);
}

std::string& GraphicsFailure() {
    static std::string text;
    return text;
}

} // namespace

SDL_Window* GraphicsWindow() {
    return D().window;
}

int Graphics(int width, int height, int depth, int hertz, int /*flags*/) {
    // Closing first means a failed call leaves no display open, rather than the previous one.
    EndGraphics();
    GraphicsFailure().clear();
    if (width <= 0 || height <= 0) {
        GraphicsFailure() = "the size " + std::to_string(width) + "x" + std::to_string(height) +
                            " is not a display size";
        return 0;
    }
    if (!StartVideoSubsystem()) {
        GraphicsFailure() = VideoSubsystemError();
        return 0;
    }
    Display& d = D();
    RequestContextAttributes();
    const char* title = d.title.c_str();
    // Any nonzero depth selects full screen; the value itself is used for nothing else. The
    // borderless fallback also counts as full screen.
    d.fullscreen = depth != 0;
    if (d.fullscreen) {
        d.window = CreateFullscreen(title, width, height, hertz);
        if (!d.window) d.window = CreateBorderless(title, width, height);
    } else {
        d.window = CreateWindowed(title, width, height, 0);
    }
    if (!d.window || !CreateContext(d)) {
        GraphicsFailure() = SDL_GetError();
        // EndGraphics releases whatever part of the window and context was made. The failure text
        // survives because it is stored apart from Display.
        EndGraphics();
        return 0;
    }
    // The drawable size is what GL renders into, and it can differ from the window size where the
    // display scales pixels. Width becomes nonzero only here, which is what HasGLContext relies
    // on.
    SDL_GL_GetDrawableSize(d.window, &d.width, &d.height);
    // Takes in the events the new window produced before the caller's first query.
    PumpEvents();
    return 1;
}

std::string GraphicsError() {
    return GraphicsFailure();
}

void EndGraphics() {
    Display& d = D();
    if (d.context) SDL_GL_DeleteContext(d.context);
    if (d.window) SDL_DestroyWindow(d.window);
    d.context = nullptr;
    d.window = nullptr;
    d.width = d.height = 0;
    d.fullscreen = false;
    d.swapinterval = -1;
}

int GLContextGeneration() {
    return contextGeneration;
}

int GraphicsWidth() {
    return D().width;
}
int GraphicsHeight() {
    return D().height;
}

void Flip(int sync) {
    Display& d = D();
    if (d.window) {
        // Example: sync -1 gives interval 0 in a window and 1 in full screen; sync 5 gives 1.
        SetSwapInterval(d, sync < 0 ? (d.fullscreen ? 1 : 0) : (sync > 0 ? 1 : 0));
        SDL_GL_SwapWindow(d.window);
    }
    // Events are pumped and hooks run even when no display is open.
    PumpEvents();
    RunFlipHooks();
}

void AddFlipHook(void (*hook)(void* context), int priority, void* context) {
    if (!hook) return;
    auto& hooks = D().hooks;
    // Inserting before the first lower priority keeps equal priorities in the order they were
    // added. Example: with priorities 5, 0, 0, adding 3 lands between 5 and the first 0, and
    // adding 0 lands last.
    auto at = std::find_if(hooks.begin(), hooks.end(),
                           [&](const FlipHook& h) { return h.priority < priority; });
    hooks.insert(at, FlipHook{hook, priority, context});
}

void SetAppTitle(const std::string& title) {
    Display& d = D();
    d.title = title;
    // A title set before Graphics is stored and used when the window is created.
    if (d.window) SDL_SetWindowTitle(d.window, title.c_str());
}

std::string AppTitle() {
    return D().title;
}

} // namespace vantor
