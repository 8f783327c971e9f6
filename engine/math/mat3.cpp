/*
 * Widens a TMat3 to a TMat4 and formats it as text, one row per line.
 */
#include "math/mat3.h"

#include "math/mat4.h"
#include "math/text.h"

namespace vantor {

TMat4 TMat3::ToMat4() const {
    TMat4 m;
    m.ix = ix, m.iy = iy, m.iz = iz;
    m.jx = jx, m.jy = jy, m.jz = jz;
    m.kx = kx, m.ky = ky, m.kz = kz;
    m.tw = 1;
    return m;
}

std::string TMat3::ToString() const {
    std::string text = "Mat3{\n";
    // Steps three floats at a time through the nine values, one axis row each.
    for (int row = 0; row < 9; row += 3)
        text += FormatFloats(Pointer() + row, 3, ",") + "\n";
    return text + "}\n";
}

} // namespace vantor
