#pragma once
// Whether a message box shown now could be seen and answered.

namespace vantor {

// False without a display, and on an X server with no window manager (a
// virtual screen such as Xvfb), where a box would wait for a click nobody
// can give.
bool MessageBoxCanBeAnswered();

} // namespace vantor
