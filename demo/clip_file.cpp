#include "clip_file.h"

#include "character.h"

#include "vantor.h"

#include <cctype>
#include <cstdint>

namespace tamblor {

namespace {

const std::string kStartMarker = "<<ANIM_START>>";
const std::string kEndMarker = "<<ANIM_END>>";
// What every clip of the file plays at: looping, half a frame per
// reference frame.
constexpr float kClipSpeed = 0.5f;

bool IsMarker(std::string line, const std::string& marker) {
    for (char& c : line)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return line == marker;
}

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

} // namespace

int ParseClipNumber(const std::string& line) {
    size_t i = 0;
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
        ++i;
    bool negative = false;
    if (i < line.size() && (line[i] == '-' || line[i] == '+')) negative = line[i++] == '-';
    int base = 10;
    if (i < line.size() && line[i] == '$') {
        base = 16;
        ++i;
    } else if (i < line.size() && line[i] == '%') {
        base = 2;
        ++i;
    }
    // Wraps like the 32-bit integer the number is stored in, instead of
    // overflowing.
    uint32_t value = 0;
    for (; i < line.size() && DigitValue(line[i]) < base; ++i)
        value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(DigitValue(line[i]));
    if (negative) value = 0u - value;
    return static_cast<int>(value);
}

bool LoadClipFile(const std::string& path, TCharacter& character) {
    // Package names are written with backslashes, which streams do not take.
    vantor::Ref<vantor::TStream> stream = vantor::ReadStream(vantor::ForwardSlashes(path));
    if (!stream) {
        vantor::Notify("File '" + path + "' doesn't exist.", 0);
        return false;
    }
    bool inside = false;
    for (std::string line; stream->ReadLine(&line);) {
        if (inside) {
            inside = !IsMarker(line, kEndMarker);
        } else if (IsMarker(line, kStartMarker)) {
            // Past the end of the file a frame line reads as 0.
            int start = ParseClipNumber(stream->ReadLine());
            int end = ParseClipNumber(stream->ReadLine());
            character.AddAnim("", start, end, 0, kClipSpeed);
            inside = true;
        }
    }
    stream->Close();
    return true;
}

} // namespace tamblor
