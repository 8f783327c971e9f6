#include "platform/window_manager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdlib>

namespace vantor {

namespace {

// A window manager that follows the freedesktop conventions names its check
// window on the root window.
bool X11WindowManagerRunning(const char* name) {
    Display* display = XOpenDisplay(name);
    if (!display) return false;
    bool running = false;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check != None) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                               XA_WINDOW, &type, &format, &count, &after, &data) == Success) {
            running = type == XA_WINDOW && count == 1;
        }
        if (data) XFree(data);
    }
    XCloseDisplay(display);
    return running;
}

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

} // namespace

bool MessageBoxCanBeAnswered() {
    // A Wayland compositor is its own window manager.
    if (Set("WAYLAND_DISPLAY")) return true;
    return Set("DISPLAY") && X11WindowManagerRunning(std::getenv("DISPLAY"));
}

} // namespace vantor
