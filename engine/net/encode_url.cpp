/*
 * Percent-encodes text byte by byte: bytes 33 to 122 outside the reserved set stay as they are,
 * and every other byte becomes %XX in uppercase hex, so a space gives %20.
 */
#include "net/server_list.h"

#include <cstdio>
#include <cstring>

namespace vantor {

std::string EncodeURL(const std::string& text) {
    static const char kReserved[] = "'%<>\\^[]+$,@:;/!#?=&";
    std::string out;
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code >= 33 && code <= 122 && !std::strchr(kReserved, c)) {
            out += c;
            continue;
        }
        char escaped[4];
        std::snprintf(escaped, sizeof escaped, "%%%02X", code);
        out += escaped;
    }
    return out;
}

} // namespace vantor
