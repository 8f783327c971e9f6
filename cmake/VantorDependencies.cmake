# Every dependency comes from a Debian package; nothing is downloaded.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
set(OpenGL_GL_PREFERENCE LEGACY)
find_package(OpenGL REQUIRED)
find_package(GLEW REQUIRED)
# Only to ask whether a window manager could answer a message box.
find_package(X11 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
# Lua built as C++, so that a script error unwinds C++ frames.
pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.1-c++)
# CMake's own module: the config file Debian ships has broken relative paths.
# Single precision only, so that the library's matrices are the engine's floats.
find_package(Bullet REQUIRED)
find_package(OpenAL REQUIRED)
# Ogg Vorbis sounds, decoded through vorbisfile on the engine's streams.
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
# Networking: ENet for the UDP transport, libcurl for the game-server list.
pkg_check_modules(ENET REQUIRED IMPORTED_TARGET libenet)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
