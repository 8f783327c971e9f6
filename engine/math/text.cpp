/*
 * Number text independent of the process locale: one C locale object serves strtof_l in ParseFloat
 * and FormatFloat, which switches the thread to it around snprintf; trimming and splitting helpers
 * sit alongside.
 */
#include "math/text.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace vantor {

locale_t CLocale() {
    // Created on the first call and kept for the rest of the program; every caller shares the same
    // object.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return c;
}

namespace {

// Switches the calling thread to the C locale for the scope: snprintf has no
// variant that takes a locale.
class ScopedCLocale {
  public:
    // uselocale returns the thread's previous locale, which the destructor puts back; copying is
    // deleted so it is restored exactly once.
    ScopedCLocale() : previous_(uselocale(CLocale())) {}
    ~ScopedCLocale() { uselocale(previous_); }
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;

  private:
    locale_t previous_;
};

} // namespace

std::string FormatFloat(float v) {
    ScopedCLocale c;
    char buffer[64];
    // Nine significant digits round-trip any float, and # keeps the point and trailing zeros: 1.0f
    // gives 1.00000000. A negative n gives an empty string.
    const int n = std::snprintf(buffer, sizeof buffer, "%#.9g", static_cast<double>(v));
    return std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

std::string FormatFloats(const float* v, int n, std::string_view sep) {
    std::string text;
    for (int i = 0; i < n; ++i) {
        if (i > 0) text += sep;
        text += FormatFloat(v[i]);
    }
    return text;
}

float ParseFloat(const std::string& text) {
    return strtof_l(text.c_str(), nullptr, CLocale());
}

std::string TrimText(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

std::vector<std::string> SplitText(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        // npos as the count takes the rest, so "a," gives "a" and then an empty part.
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

} // namespace vantor
