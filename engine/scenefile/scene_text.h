#pragma once
// The scene file's text rules: blanks are bytes of code 32 or less, numbers
// are the leading number of a value read as the C locale reads it.

#include "math/vec3.h"

#include <string>
#include <string_view>
#include <vector>

namespace vantor {

inline bool IsSceneBlank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

std::string_view TrimBlanks(std::string_view text);
// The runs of non-blank bytes.
std::vector<std::string_view> SceneWords(std::string_view text);
// The leading number ("1.5m" gives 1.5); 0 when there is none.
double LeadingNumber(const std::string& text);
// The leading integer ("1024.0" gives 1024), held to the range of int; 0
// when there is none.
int LeadingInteger(const std::string& text);

} // namespace vantor
