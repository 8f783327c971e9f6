/*
 * ToString writes a TVec4 as four comma-separated floats, and FromString reads them back with 1
 * for any missing or whitespace-only part.
 */
#include "math/vec4.h"

#include "math/text.h"

namespace vantor {

namespace {

bool IsBlank(const std::string& s) {
    return s.find_first_not_of(" \t\r\n\f\v") == s.npos;
}

} // namespace

std::string TVec4::ToString() const {
    return FormatFloats(Pointer(), 4, ",");
}

TVec4& TVec4::FromString(const std::string& text) {
    const auto parts = SplitText(text, ',');
    float* v = Pointer();
    for (size_t i = 0; i < 4; ++i)
        v[i] = i < parts.size() && !IsBlank(parts[i]) ? ParseFloat(parts[i]) : 1.0f;
    return *this;
}

} // namespace vantor
