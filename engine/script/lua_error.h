#pragma once
// A script error, split into the file, line and words of its message.

#include <string>

namespace vantor {

struct TLuaError {
    std::string fulltext; // the whole message
    std::string text;     // the message without its location
    std::string file;
    int linenumber = 0;

    // Parses "file:line: words" and Lua's "[string "..."]:line: words".
    static TLuaError Create(const std::string& message);
};

} // namespace vantor
