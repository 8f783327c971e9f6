#include "net/half_float.h"

#include <bit>
#include <cmath>
#include <limits>

namespace vantor {

std::uint16_t PackFloat16(float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    const std::uint16_t sign = std::uint16_t((bits >> 16) & 0x8000);
    int exponent = int((bits >> 23) & 0xFF) - 127;
    std::uint32_t mantissa = bits & 0x7FFFFF;
    if ((bits & 0x7FFFFFFF) == 0) return sign;
    if (exponent == 128) return mantissa == 0 ? std::uint16_t(sign | 0x7C00) : 0xFFFF;
    // Half of the lowest kept bit; a carry out of the mantissa raises the exponent.
    mantissa += 0x1000;
    if (mantissa & 0x800000) {
        mantissa = 0;
        ++exponent;
    }
    if (exponent >= 16) return std::uint16_t(sign | 0x7C00);
    // Exponent -15 would write field 0, which reads back as a subnormal of
    // another value: those become zero too.
    if (exponent < -14) return sign;
    return std::uint16_t(sign | ((exponent + 15) << 10) | (mantissa >> 13));
}

float UnpackFloat16(std::uint16_t bits) {
    const float sign = (bits & 0x8000) ? -1.0f : 1.0f;
    const int exponent = (bits >> 10) & 0x1F;
    const int mantissa = bits & 0x3FF;
    if (exponent == 31)
        return mantissa == 0 ? sign * std::numeric_limits<float>::infinity()
                             : std::numeric_limits<float>::quiet_NaN();
    if (exponent == 0) return sign * std::ldexp(float(mantissa), -24);
    return sign * std::ldexp(float(mantissa | 0x400), exponent - 25);
}

} // namespace vantor
