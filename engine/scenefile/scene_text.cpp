/*
 * Implements the scene text helpers; both number readers pass CLocale(), so a decimal point is
 * read the same under any process locale.
 */
#include "scenefile/scene_text.h"

#include "math/text.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <locale.h>

namespace vantor {

// The result is a view into text, which must outlive it: "  a b\n" gives "a b".
std::string_view TrimBlanks(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && IsSceneBlank(text[b]))
        ++b;
    while (e > b && IsSceneBlank(text[e - 1]))
        --e;
    return text.substr(b, e - b);
}

std::vector<std::string_view> SceneWords(std::string_view text) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsSceneBlank(text[i]))
            ++i;
        const size_t start = i;
        while (i < text.size() && !IsSceneBlank(text[i]))
            ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

double LeadingNumber(const std::string& text) {
    return strtod_l(text.c_str(), nullptr, CLocale());
}

int LeadingInteger(const std::string& text) {
    // Base 10 stops at '.', so "1024.0" gives 1024; "3000000000" is clamped to INT_MAX.
    const long long n = strtoll_l(text.c_str(), nullptr, 10, CLocale());
    if (n > INT_MAX) return INT_MAX;
    if (n < INT_MIN) return INT_MIN;
    return static_cast<int>(n);
}

} // namespace vantor
