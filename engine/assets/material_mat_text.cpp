/*
 * Text rules for ".mat" lines. SplitMatLine drops everything after "//", splits at the first "=",
 * keeps the value only up to a second "=", lower-cases the trimmed key, and trims the value and
 * strips its quotes. The number readers return 0 instead of failing.
 */
#include "assets/material_mat_text.h"

#include "math/text.h"
#include "platform/filesystem.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <string_view>

namespace vantor {

bool SplitMatLine(const std::string& line, TMatLine* out) {
    std::string_view text = line;
    // The comment is cut before "=" is looked for, so "a = b // c=d" gives key "a" and value "b".
    text = text.substr(0, text.find("//"));
    const size_t eq = text.find('=');
    if (eq == std::string_view::npos) return false;
    std::string_view value = text.substr(eq + 1);
    // A second "=" ends the value: "x = 1 = 2" gives "1".
    value = value.substr(0, value.find('='));
    out->key = LowerAscii(TrimText(text.substr(0, eq)));
    out->value = TrimText(value);
    // Quotes are removed after trimming, so the spaces inside "\" a \"" survive as " a ".
    std::erase(out->value, '"');
    return true;
}

int ReadMatInt(const std::string& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    while (first != last && (*first == ' ' || *first == '\t'))
        ++first;
    // from_chars rejects a leading '+', so one is skipped here; it stops at the first non-digit,
    // so "12px" reads 12.
    if (first != last && *first == '+') ++first;
    long long v = 0;
    // Parsing into long long and then checking the range turns "3000000000" into 0 rather than a
    // wrapped value.
    if (std::from_chars(first, last, v).ec != std::errc() || v < INT_MIN || v > INT_MAX) return 0;
    return int(v);
}

float ReadMatFloat(const std::string& text) {
    const float v = ParseFloat(text);
    // Infinite or NaN results become 0.
    return std::isfinite(v) ? v : 0.0f;
}

std::vector<std::string> SplitMatList(const std::string& value) {
    std::vector<std::string> items = SplitText(value, ',');
    for (std::string& item : items)
        item = TrimText(item);
    return items;
}

} // namespace vantor
