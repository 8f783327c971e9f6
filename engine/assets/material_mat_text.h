#pragma once
// The text rules of ".mat" lines: comments, "key = value" splitting, quote
// removal and the lenient number reading that malformed values fall back on.

#include <string>
#include <vector>

namespace vantor {

struct TMatLine {
    std::string key; // lower case
    std::string value;
};

// False for a line without "=" (after its comment is cut off).
bool SplitMatLine(const std::string& line, TMatLine* out);

// The leading integer or float of the text; 0 when there is none or it does
// not fit.
int ReadMatInt(const std::string& text);
float ReadMatFloat(const std::string& text);

// Comma-separated items, each trimmed.
std::vector<std::string> SplitMatList(const std::string& value);

} // namespace vantor
