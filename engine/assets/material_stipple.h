#pragma once
// The screen-door pattern of stippled materials: a one-pixel checkerboard as
// the 32x32 bit mask of GL's polygon stipple (row r is four bytes of 0x55
// when r is even and of 0xAA when r is odd).

#include <array>
#include <cstdint>

namespace vantor {

using TStippleMask = std::array<uint8_t, 128>;

// Built once, on the first call (the engine's start-up makes that call).
const TStippleMask& StippleMask();

} // namespace vantor
