/*
 * Splits a Lua error message into file, line and text. Backslashes become slashes, drive-letter
 * colons and colons inside quotes are masked, the "[string " prefix and every ']' are removed, and
 * the rest is split on ':'. Messages that start with "cannot open", or still start with '[', keep
 * the whole message as their text.
 */
#include "script/lua_error.h"

#include <charconv>
#include <vector>

namespace vantor {

namespace {

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

// A colon inside quotes belongs to the words, not to the location.
void MaskQuotedColons(std::string& s) {
    bool quoted = false;
    for (char& c : s) {
        if (c == '"' || c == '\'')
            quoted = !quoted;
        else if (c == ':' && quoted)
            c = '|';
    }
}

std::vector<std::string> Split(const std::string& s, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t at; (at = s.find(separator, start)) != std::string::npos; start = at + 1)
        pieces.push_back(s.substr(start, at - start));
    pieces.push_back(s.substr(start));
    return pieces;
}

// Leading blanks and digits; anything else gives 0.
int ToInt(const std::string& s) {
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return 0;
    int value = 0;
    std::from_chars(s.data() + first, s.data() + s.size(), value);
    return value;
}

} // namespace

TLuaError TLuaError::Create(const std::string& message) {
    TLuaError error;
    error.fulltext = error.text = message;
    if (message.starts_with("cannot open")) return error;

    std::string s = message;
    ReplaceAll(s, "\\", "/");
    // A drive letter's colon is not a separator.
    ReplaceAll(s, ":/", "//");
    if (s.starts_with("[string ")) s.erase(0, 8);
    std::erase(s, ']');
    MaskQuotedColons(s);
    if (s.empty() || s[0] == '[') return error;

    const std::vector<std::string> pieces = Split(s, ':');
    error.file = pieces[0];
    std::erase(error.file, '"');
    ReplaceAll(error.file, "//", ":/");
    if (pieces.size() > 1) error.linenumber = ToInt(pieces[1]);
    if (pieces.size() > 2) error.text = pieces.back();
    return error;
}

} // namespace vantor
