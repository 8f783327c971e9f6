// The sound readers: WAVE files from sox and from damaged bytes, Ogg files
// from oggenc checked against their WAVE source.
#include "audio/sound_fixture.h"

#include "audio/sound_decode.h"
#include "platform/memory_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

namespace vantor::test {
namespace {

// Wraps the bytes in an in-memory stream, so each case reaches DecodeSound through a stream
// without writing a file; the result and `why` come back unchanged.
bool Decode(const std::string& bytes, TSoundSamples* out, std::string* why) {
    TMemoryStream stream(bytes.data(), int64_t(bytes.size()));
    return DecodeSound(stream, out, why);
}

// Makes a 0.05 s two-tone sine at 11025 Hz with the given channels and sample width. 8-bit uses
// unsigned encoding, the form WAVE stores for 8-bit PCM, and 16-bit uses signed. Every call writes
// to the same path and overwrites the previous file.
std::string ToneFile(const TempDir& dir, const std::string& name, int channels, int bits) {
    const std::string path = dir.str() + "/" + name;
    EXPECT_TRUE(Tool({"sox", "-n", "-r", "11025", "-c", std::to_string(channels), "-b",
                      std::to_string(bits), "-e", bits == 8 ? "unsigned" : "signed", path, "synth",
                      "0.05", "sine", "440", "sine", "660", "vol", "0.8"}));
    return path;
}

TEST(SoundDecode, WaveFromSoxGivesSoxsOwnRawSamples) {
    TempDir dir;
    // Runs all four channel and width combinations. sox's raw dump of the same file is the
    // reference, so the decoder must return the data chunk's bytes with no conversion or
    // reordering.
    for (int channels : {1, 2})
        for (int bits : {8, 16}) {
            const std::string wav = ToneFile(dir, "t.wav", channels, bits);
            const std::string raw = dir.str() + "/t.raw";
            ASSERT_TRUE(Tool({"sox", wav, "-t", "raw", raw}));
            TSoundSamples s;
            std::string why;
            ASSERT_TRUE(Decode(ReadFile(wav), &s, &why)) << why;
            EXPECT_EQ(s.channels, channels);
            EXPECT_EQ(s.bits, bits);
            EXPECT_EQ(s.rate, 11025);
            // Compares whole byte strings, so a single differing sample fails the case; the
            // message names the combination.
            EXPECT_EQ(std::string(s.data.begin(), s.data.end()), ReadFile(raw))
                << channels << " channels, " << bits << " bits";
        }
}

// 16-bit frames of one channel as numbers.
std::vector<double> Channel(const TSoundSamples& s, int channel) {
    std::vector<double> v;
    // Reads little-endian signed 16-bit samples. For frame f and channel c the sample starts at f
    // * BytesPerFrame() + 2c; for example, frame 3, channel 1 of stereo 16-bit is at 3*4+2 = 14.
    // Dividing by 32768 maps the values into [-1, 1). This only fits 16-bit data.
    for (int64_t f = 0; f < s.Frames(); ++f) {
        const size_t at = size_t(f * s.BytesPerFrame() + channel * 2);
        v.push_back(int16_t(s.data[at] | s.data[at + 1] << 8) / 32768.0);
    }
    return v;
}

TEST(SoundDecode, OggFromOggencDecodesToItsWaveSource) {
    TempDir dir;
    for (int channels : {1, 2}) {
        const std::string wav = dir.str() + "/s.wav", ogg = dir.str() + "/s.ogg";
        // Different tones per channel, so that swapped channels would show.
        ASSERT_TRUE(Tool({"sox", "-n", "-r", "44100", "-c", std::to_string(channels), "-b", "16",
                          wav, "synth", "0.5", "sine", "440", "sine", "1000", "vol", "0.5"}));
        // -Q keeps oggenc's progress output out of the test log, and -q 6 sets the encoding
        // quality the error bound below relies on.
        ASSERT_TRUE(Tool({"oggenc", "-Q", "-q", "6", "-o", ogg, wav}));
        TSoundSamples source, decoded;
        std::string why;
        ASSERT_TRUE(Decode(ReadFile(wav), &source, &why)) << why;
        ASSERT_TRUE(Decode(ReadFile(ogg), &decoded, &why)) << why;
        EXPECT_EQ(decoded.channels, channels);
        EXPECT_EQ(decoded.bits, 16);
        EXPECT_EQ(decoded.rate, 44100);
        // Equal frame counts are required first, because the loop below indexes the decoded
        // samples by the source's positions.
        ASSERT_EQ(decoded.Frames(), source.Frames());
        for (int c = 0; c < channels; ++c) {
            const std::vector<double> a = Channel(source, c), b = Channel(decoded, c);
            double signal = 0, error = 0;
            for (size_t i = 0; i < a.size(); ++i) {
                signal += a[i] * a[i];
                // Sums signal energy and error energy for each channel. The bound
                // sqrt(error/signal) < 0.03 puts the error about 30.5 dB below the signal, since
                // 20*log10(0.03) ≈ -30.5.
                error += (a[i] - b[i]) * (a[i] - b[i]);
            }
            // Vorbis at quality 6 keeps a pure tone well above 30 dB.
            EXPECT_LT(std::sqrt(error / signal), 0.03) << "channel " << c;
        }
    }
}

TEST(SoundDecode, BadWaveFilesAreRefusedOrClippedToWholeFrames) {
    for (const TWaveCase& c : WaveCases()) {
        TSoundSamples s;
        std::string why;
        const bool read = Decode(c.bytes, &s, &why);
        // A case with frames > 0 must decode, and one with 0 must be refused; the failure message
        // carries the decoder's reason.
        EXPECT_EQ(read, c.frames > 0) << c.name << ": " << why;
        if (read) {
            EXPECT_EQ(s.Frames(), c.frames) << c.name;
            // Clipped data is the start of what the file held.
            const std::string expected = Pattern(int(c.frames), s.BytesPerFrame());
            EXPECT_EQ(std::string(s.data.begin(), s.data.end()), expected) << c.name;
        } else {
            // A refused case only needs its reason to appear somewhere in `why`, so the decoder
            // may add detail around it.
            EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
        }
    }
}

// Ogg files from oggenc, damaged where vorbisfile must notice.
TEST(SoundDecode, DamagedOggIsRefused) {
    TempDir dir;
    // Encodes a 0.2 s 440 Hz tone at 22050 Hz with the given channel count. Each call overwrites
    // the same two files and returns the Ogg bytes.
    const auto make = [&](int channels) {
        const std::string wav = dir.str() + "/o.wav", ogg = dir.str() + "/o.ogg";
        EXPECT_TRUE(Tool({"sox", "-n", "-r", "22050", "-c", std::to_string(channels), "-b", "16",
                          wav, "synth", "0.2", "sine", "440"}));
        EXPECT_TRUE(Tool({"oggenc", "-Q", "-o", ogg, wav}));
        return ReadFile(ogg);
    };
    const std::string good = make(1);
    // The cuts and byte flips below need a file that reaches well past its headers; 300 bytes is
    // the size the test requires before damaging it.
    ASSERT_GT(good.size(), 300u);
    std::string idHeader = good;
    // The "vorbis" signature of the identification packet.
    idHeader[good.find("vorbis") + 2] ^= 0x20;
    std::string setup = good;
    // Inside the setup header, which follows the comments.
    ASSERT_NE(good.find("BCV"), std::string::npos);
    // Inverts every bit of one byte at a fixed offset from the found marker, leaving the earlier
    // headers intact.
    setup[good.find("BCV") + 8] ^= 0xFF;
    const char* const notVorbis = "not an Ogg Vorbis stream";
    // Each case pairs a name, the bytes and the text its refusal must contain. The three-channel
    // file is a valid stream, refused for its channel count rather than for damage.
    const std::tuple<const char*, std::string, const char*> cases[] = {
        {"cut in the headers", good.substr(0, 100), notVorbis},
        {"cut after the first page", good.substr(0, 60), notVorbis},
        {"identification header damaged", idHeader, notVorbis},
        {"setup header damaged", setup, notVorbis},
        {"three channels", make(3), "two channels"},
    };
    for (const auto& [name, bytes, reason] : cases) {
        TSoundSamples s;
        std::string why;
        EXPECT_FALSE(Decode(bytes, &s, &why)) << name;
        EXPECT_NE(why.find(reason), std::string::npos) << name << ": " << why;
    }
    TSoundSamples s;
    std::string why;
    // The undamaged file must still decode, which shows the failures above come from the damage
    // and not from the encoder settings.
    EXPECT_TRUE(Decode(good, &s, &why)) << why;
}

} // namespace
} // namespace vantor::test
