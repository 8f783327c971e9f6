#pragma once
// The text forms shared by the maths types: floats as "%#.9g" and comma lists,
// independent of the process locale.

#include <locale.h>

#include <string>
#include <string_view>
#include <vector>

namespace vantor {

// The C locale, for the *_l conversions: numbers read and written the same
// whatever locale the program runs in.
locale_t CLocale();

std::string FormatFloat(float v);

// The n floats at v, each as FormatFloat, separated by sep.
std::string FormatFloats(const float* v, int n, std::string_view sep);

// Reads the leading float of text as strtof does in the C locale (0 when none).
float ParseFloat(const std::string& text);

// Text without its leading and trailing blanks (space, tab, CR, LF).
std::string TrimText(std::string_view text);

// Splits at every separator: "a,,b" gives three parts, "" gives one empty part.
std::vector<std::string> SplitText(std::string_view text, char separator);

} // namespace vantor
