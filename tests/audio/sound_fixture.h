#pragma once
// Sound files for the tests: WAVE files built field by field (for damaged
// ones), and files made by sox and oggenc (for good ones).

#include "audio/audio_api.h"
#include "runtime/log.h"
#include "scene/world.h"
#include "scene/world_api.h"
#include "startup/engine_startup.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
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

// Damaged and odd WAVE files (and two that are not WAVE at all): those a
// reader must clip give their frames, the others the reason they are refused.
struct TWaveCase {
    const char* name;
    std::string bytes;
    // Frames a reader that clips keeps; 0 when the file must be refused.
    int64_t frames;
    const char* reason;
};

inline const std::string kMono16 = Chunk("fmt ", FormatBody(1, 1, 8000, 16));
inline const std::string kStereo16 = Chunk("fmt ", FormatBody(1, 2, 8000, 16));

inline std::vector<TWaveCase> WaveCases() {
    const std::string good = Wave({kStereo16, Chunk("data", Pattern(10, 4))});
    return {
        {"plain PCM", good, 10, ""},
        {"8-bit mono",
         Wave({Chunk("fmt ", FormatBody(1, 1, 8000, 8)), Chunk("data", Pattern(9, 1))}), 9, ""},
        {"extensible PCM",
         Wave({Chunk("fmt ", ExtensibleBody(2, 8000, 16)), Chunk("data", Pattern(4, 4))}), 4, ""},
        {"chunks before the format",
         Wave({Chunk("LIST", "abc"), kMono16, Chunk("data", Pattern(3, 2))}), 3, ""},
        {"data overruns the file by part of a frame",
         Wave({kStereo16, Chunk("data", 400, Pattern(5, 4) + "xy")}), 5, ""},
        {"data size absurd", Wave({kStereo16, Chunk("data", 0xFFFFFFF0u, Pattern(6, 4))}), 6, ""},
        {"empty", "", 0, "neither"},
        {"cut in the header", good.substr(0, 10), 0, "neither"},
        {"cut in the format chunk", good.substr(0, 30), 0, "format chunk runs past"},
        {"cut before the data chunk", good.substr(0, 40), 0, "no data chunk"},
        {"cut in the first frame", good.substr(0, 46), 0, "no whole frame"},
        {"data overruns with no whole frame", Wave({kStereo16, Chunk("data", 400, "abc")}), 0,
         "no whole frame"},
        {"format size absurd", Wave({Chunk("fmt ", 0xFFFFFFFFu, FormatBody(1, 1, 8000, 16))}), 0,
         "format chunk runs past"},
        {"chunk before the format absurd",
         Wave({Chunk("LIST", 0x7FFFFFFFu, "abcd"), kMono16, Chunk("data", Pattern(2, 2))}), 0,
         "no format chunk"},
        {"format too short", Wave({Chunk("fmt ", FormatBody(1, 1, 8000, 16).substr(0, 14))}), 0,
         "too short"},
        {"three channels",
         Wave({Chunk("fmt ", FormatBody(1, 3, 8000, 16)), Chunk("data", Pattern(2, 6))}), 0,
         "two channels"},
        {"six channels extensible",
         Wave({Chunk("fmt ", ExtensibleBody(6, 8000, 16)), Chunk("data", Pattern(2, 12))}), 0,
         "two channels"},
        {"no channels", Wave({Chunk("fmt ", FormatBody(1, 0, 8000, 16, 2))}), 0, "two channels"},
        {"24-bit", Wave({Chunk("fmt ", FormatBody(1, 1, 8000, 24)), Chunk("data", Pattern(2, 3))}),
         0, "8- and 16-bit"},
        {"float samples", Wave({Chunk("fmt ", FormatBody(3, 1, 8000, 32))}), 0, "not PCM"},
        {"extensible float",
         Wave({Chunk("fmt ", ExtensibleBody(1, 8000, 32, 3)), Chunk("data", Pattern(2, 4))}), 0,
         "not PCM"},
        {"extensible cut short", Wave({Chunk("fmt ", ExtensibleBody(1, 8000, 16).substr(0, 30))}),
         0, "extensible format is too short"},
        {"rate zero", Wave({Chunk("fmt ", FormatBody(1, 1, 0, 16)), Chunk("data", Pattern(2, 2))}),
         0, "rate"},
        {"frame size wrong",
         Wave({Chunk("fmt ", FormatBody(1, 2, 8000, 16, 3)), Chunk("data", Pattern(2, 4))}), 0,
         "frame size"},
        {"data before the format", Wave({Chunk("data", Pattern(2, 2)), kMono16}), 0, "before"},
        {"no format chunk", Wave({Chunk("data", Pattern(2, 2))}), 0, "before"},
        {"not a WAVE", "RIFF" + Le(4, 4) + "AVI ", 0, "neither"},
        {"Ogg page signature only", "OggS" + std::string(40, '\0'), 0, "not an Ogg Vorbis"},
    };
}

// Runs sox (or oggenc) with the arguments; fails the test when it fails.
inline bool Tool(const std::vector<std::string>& argv) {
    return RunProgram(argv) == 0;
}

// A sine tone made by sox: 16-bit, 44.1 kHz, at half of full scale; with
// two frequencies, one per channel.
inline std::string SoxTone(const std::string& folder, const std::string& name, double seconds,
                           int channels = 1, std::vector<std::string> frequencies = {"440"}) {
    const std::string path = folder + "/" + name;
    std::vector<std::string> argv = {"sox",
                                     "-n",
                                     "-r",
                                     "44100",
                                     "-c",
                                     std::to_string(channels),
                                     "-b",
                                     "16",
                                     path,
                                     "synth",
                                     std::to_string(seconds)};
    for (const std::string& f : frequencies)
        argv.insert(argv.end(), {"sine", f});
    argv.insert(argv.end(), {"vol", "0.5"});
    EXPECT_TRUE(Tool(argv));
    return path;
}

class TSoundLog : public TTextLineWriter {
  public:
    void WriteLine(const std::string& line) override { lines.push_back(line); }
    std::vector<std::string> lines;
};

// The engine started, a fresh current world per test, and the log lines
// written meanwhile.
class SoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitializeEngine();
        world = CreateWorld();
        ASSERT_NE(world, nullptr);
        auto capture = std::make_unique<TSoundLog>();
        log = capture.get();
        old_ = SetStandardOutput(std::move(capture));
    }
    void TearDown() override {
        SetStandardOutput(std::move(old_));
        FreeWorld(world);
    }

    TWorld* world = nullptr;
    TSoundLog* log = nullptr;
    TempDir dir;

  private:
    std::unique_ptr<TTextLineWriter> old_;
};

} // namespace vantor::test
