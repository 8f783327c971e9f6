#include "platform/sdl_video.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>

namespace vantor {

namespace {

// SDL falls back to these when no display is reachable; they show nothing,
// so a program on them runs an invisible loop nobody can end.
bool ShowsNothing(const char* driver) {
    return driver &&
           (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
}

bool AskedFor(const char* driver) {
    const char* wanted = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!wanted) wanted = std::getenv("SDL_VIDEODRIVER");
    return wanted && SDL_strcasecmp(wanted, driver) == 0;
}

std::string& LastError() {
    static std::string error;
    return error;
}

} // namespace

bool StartVideoSubsystem() {
    if (VideoSubsystemRunning()) return true;
    // SDL reads SDL_NO_SIGNAL_HANDLERS and its other hints from the
    // environment itself, so tests and CI can switch them off from outside.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        LastError() = SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (ShowsNothing(driver) && !AskedFor(driver)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        LastError() = "no display is available (DISPLAY and WAYLAND_DISPLAY name none); SDL "
                      "offered only its \"" +
                      std::string(driver) +
                      "\" driver, which shows nothing (SDL_VIDEODRIVER=" + driver + " allows it)";
        return false;
    }
    return true;
}

bool VideoSubsystemRunning() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

std::string VideoSubsystemError() {
    return LastError();
}

} // namespace vantor
