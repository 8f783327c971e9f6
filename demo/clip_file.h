#pragma once
// The clip list: blocks of a start marker, a start frame line, an end frame
// line, anything, and an end marker, one clip per block.

#include <string>

namespace tamblor {

class TCharacter;

// Adds the clips of the file at path (any stream name: a file, "zip::",
// "abstract::") to character, numbered in file order. A file that cannot be
// opened is reported in a message box and adds nothing; returns whether the
// file was read.
bool LoadClipFile(const std::string& path, TCharacter& character);

// A frame number line: blanks, an optional sign, then "$" and hexadecimal,
// "%" and binary, or decimal digits, up to the first other character. 0 when
// there are no digits.
int ParseClipNumber(const std::string& line);

} // namespace tamblor
