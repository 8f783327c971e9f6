#include "platform/notify.h"

#include "platform/graphics.h"
#include "platform/sdl_video.h"
#include "platform/window_manager.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vantor {

namespace {

bool MessageBoxesOff() {
    const char* value = std::getenv("VANTOR_NO_MSGBOX");
    return value && std::strcmp(value, "1") == 0;
}

void WriteToStandardError(const std::string& text) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
}

} // namespace

void Notify(const std::string& text, int serious) {
    if (MessageBoxesOff() || !MessageBoxCanBeAnswered()) {
        WriteToStandardError(text);
        return;
    }
    Uint32 kind = serious ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    // Without a display there is nobody to show the box to: the text must
    // not be lost all the same.
    if (SDL_ShowSimpleMessageBox(kind, AppTitle().c_str(), text.c_str(), GraphicsWindow()) != 0)
        WriteToStandardError(text);
}

} // namespace vantor
