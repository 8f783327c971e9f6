/*
 * Builds the checkerboard stipple mask on first use in a function-local static, so every later
 * call returns the same array.
 */
#include "assets/material_stipple.h"

namespace vantor {

const TStippleMask& StippleMask() {
    static const TStippleMask mask = [] {
        TStippleMask m{};
        for (int row = 0; row < 32; ++row)
            for (int byte = 0; byte < 4; ++byte)
                m[row * 4 + byte] = row % 2 ? 0xAA : 0x55;
        return m;
    }();
    return mask;
}

} // namespace vantor
