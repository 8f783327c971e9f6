#pragma once
// A GL context for tests: a small window opened on first use and kept for
// the rest of the test program (tests that open their own display close it;
// the next RequireGLContext opens it again).

namespace vantor::test {

// Opens the display (256x256 window) if none is open; returns false when no
// context can be had, so the caller can fail with a clear message.
bool RequireGLContext();

} // namespace vantor::test
