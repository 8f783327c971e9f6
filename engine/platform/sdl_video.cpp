#include "platform/sdl_video.h"

#include <SDL2/SDL.h>

namespace vantor {

bool StartVideoSubsystem() {
    if (VideoSubsystemRunning()) return true;
    // SDL reads SDL_NO_SIGNAL_HANDLERS and its other hints from the
    // environment itself, so tests and CI can switch them off from outside.
    return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}

bool VideoSubsystemRunning() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

} // namespace vantor
