#pragma once
// Sound files for the tests: WAVE files built field by field (for damaged
// ones), and files made by sox and oggenc (for good ones).

#include "support/test_support.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace vantor::test {

inline std::string Le(uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i)
        s += char((v >> (8 * i)) & 0xFF);
    return s;
}

// A chunk whose stated size may differ from its body.
inline std::string Chunk(const std::string& id, uint32_t size, const std::string& body) {
    return id + Le(size, 4) + body;
}
inline std::string Chunk(const std::string& id, const std::string& body) {
    return Chunk(id, uint32_t(body.size()), body) + (body.size() % 2 ? std::string(1, '\0') : "");
}

// The 16 bytes of a plain "fmt " body; align 0 takes the right one.
inline std::string FormatBody(int tag, int channels, int rate, int bits, int align = 0) {
    if (!align) align = channels * bits / 8;
    return Le(tag, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * align, 4) + Le(align, 2) +
           Le(bits, 2);
}

// WAVE_FORMAT_EXTENSIBLE with the given sub-format's first field (1 = PCM, 3 = float).
inline std::string ExtensibleBody(int channels, int rate, int bits, int subformat = 1) {
    static const std::string tail("\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 12);
    return FormatBody(0xFFFE, channels, rate, bits) + Le(22, 2) + Le(bits, 2) + Le(3, 4) +
           Le(subformat, 4) + tail;
}

inline std::string Wave(std::initializer_list<std::string> chunks) {
    std::string body = "WAVE";
    for (const std::string& c : chunks)
        body += c;
    return "RIFF" + Le(uint32_t(body.size()), 4) + body;
}

// `frames` frames of a counting pattern, so that clipped data shows where it was cut.
inline std::string Pattern(int frames, int bytesPerFrame) {
    std::string s;
    for (int i = 0; i < frames * bytesPerFrame; ++i)
        s += char(i * 7 + 1);
    return s;
}

// Runs sox (or oggenc) with the arguments; fails the test when it fails.
inline bool Tool(const std::vector<std::string>& argv) {
    return RunProgram(argv) == 0;
}

} // namespace vantor::test
