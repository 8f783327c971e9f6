#pragma once
// Half floats (IEEE 754 binary16 layout) for compact positions and angles on
// the wire. Packing rounds half up and gives no subnormals: magnitudes below
// 2^-14 become a signed zero, at 65520 and above a signed infinity.

#include <cstdint>

namespace vantor {

std::uint16_t PackFloat16(float value);
float UnpackFloat16(std::uint16_t bits);

} // namespace vantor
