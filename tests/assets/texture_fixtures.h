#pragma once
// Texture test fixtures: DDS files written byte by byte, and ImageMagick as
// the independent reader and writer of pictures.

#include "runtime/log.h"
#include "support/test_support.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace vantor::test {

// The fields of a DDS header that the fixtures vary.
struct TDDSFixture {
    uint32_t width = 4, height = 4, mipcount = 1;
    uint32_t pfflags = 0x4; // four-character code
    std::string fourcc = "DXT1";
    uint32_t bitcount = 0;
    uint32_t masks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    uint32_t caps1 = 0x1000, caps2 = 0;
};

inline void Put32(std::string& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Magic, 124-byte header at the published offsets, then `data`.
inline std::string DDSBytes(const TDDSFixture& desc, const std::string& data) {
    std::string bytes(128, '\0');
    bytes.replace(0, 4, "DDS ");
    Put32(bytes, 4, 124);
    Put32(bytes, 8, 0x1007 | (desc.mipcount > 1 ? 0x20000 : 0));
    Put32(bytes, 12, desc.height);
    Put32(bytes, 16, desc.width);
    Put32(bytes, 28, desc.mipcount);
    Put32(bytes, 76, 32);
    Put32(bytes, 80, desc.pfflags);
    if (desc.fourcc.size() == 4) bytes.replace(84, 4, desc.fourcc);
    Put32(bytes, 88, desc.bitcount);
    for (int i = 0; i < 4; ++i)
        Put32(bytes, 92 + 4 * i, desc.masks[i]);
    Put32(bytes, 108, desc.caps1);
    Put32(bytes, 112, desc.caps2);
    return bytes + data;
}

// Runs ImageMagick's convert; true when it succeeds.
inline bool Convert(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"/usr/bin/convert"};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv) == 0;
}

// A picture's pixels as 8-bit RGBA, read by ImageMagick ("" on failure).
inline std::string ImageRGBA(const std::string& path) {
    TempDir dir;
    const std::string out = dir.str() + "/pixels.rgba";
    // TGA rows come in stored order unless turned upright.
    if (!Convert({path + "[0]", "-auto-orient", "-depth", "8", "rgba:" + out})) return "";
    return ReadFile(out);
}

// What ImageMagick identifies a file as, e.g. "PNG 16x8". The report goes
// to a file so that no shell is needed.
inline std::string Identify(const std::string& path) {
    TempDir dir;
    const std::string out = dir.str() + "/info.txt";
    if (!Convert({path + "[0]", "-format", "%m %wx%h", "info:" + out})) return "";
    return ReadFile(out);
}

struct TDiff {
    double mean = 0;
    int max = 0;
};

// Per-channel differences of two byte runs of equal length.
inline TDiff Compare(const uint8_t* a, const uint8_t* b, size_t count) {
    TDiff diff;
    double sum = 0;
    for (size_t i = 0; i < count; ++i) {
        const int d = std::abs(int(a[i]) - int(b[i]));
        sum += d;
        if (d > diff.max) diff.max = d;
    }
    diff.mean = count ? sum / count : 0;
    return diff;
}

// Collects the printed lines while it lives.
class TLogCapture {
  public:
    TLogCapture() { old_ = SetStandardOutput(std::make_unique<TForward>(this)); }
    ~TLogCapture() { SetStandardOutput(std::move(old_)); }
    TLogCapture(const TLogCapture&) = delete;
    TLogCapture& operator=(const TLogCapture&) = delete;
    std::string lines;

  private:
    // The log owns its writer; the capture stays owned by its caller.
    struct TForward : TTextLineWriter {
        explicit TForward(TLogCapture* to) : to(to) {}
        void WriteLine(const std::string& line) override { to->lines += line + "\n"; }
        TLogCapture* to;
    };
    std::unique_ptr<TTextLineWriter> old_;
};

} // namespace vantor::test
