/*
 * Normalises a TVec2, giving (0, 0) for zero length instead of dividing, and formats it as a comma
 * list.
 */
#include "math/vec2.h"

#include "math/text.h"

namespace vantor {

TVec2 TVec2::Normalize(TVec2* out) const {
    const float len = Length();
    const TVec2 r = len > 0 ? TVec2{x / len, y / len} : TVec2{};
    if (out) *out = r;
    return r;
}

std::string TVec2::ToString() const {
    return FormatFloats(Pointer(), 2, ",");
}

} // namespace vantor
