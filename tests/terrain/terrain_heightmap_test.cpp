// Height-map files: raw samples and images, and what damaged ones give.
#include "terrain/terrain_fixture.h"

#include "support/case_name.h"
#include "support/test_support.h"
#include "terrain/heightmap_image.h"

#include <zlib.h>

#include <cstdint>
#include <cstdlib>

namespace vantor::test {
namespace {

// Builds side × side samples of two bytes each, so side 64 gives 8192 bytes. Each byte follows its
// index, so a byte that is dropped, moved or swapped shows up when files are compared; the seed
// shifts the pattern.
std::string RawOf(int side, int seed) {
    std::string bytes(size_t(side) * side * 2, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 131 + seed) & 0xff);
    return bytes;
}

TEST_F(TerrainTest, SavedRawIsTheLoadedFileByteForByte) {
    TempDir dir;
    const std::string bytes = RawOf(64, 7);
    const std::string in = dir.Write("in.r16", bytes);
    TTerrain* t = MakeTerrain();
    // A return of 1 means the samples were taken from the file.
    ASSERT_EQ(LoadTerrainHeightmap(t, in), 1);
    // Little-endian, row by row: sample (1, 0) is bytes 2 and 3.
    EXPECT_EQ(t->Samples()[1], std::uint8_t(bytes[2]) | std::uint8_t(bytes[3]) << 8);
    const std::string out = dir.str() + "/x.raw";
    ASSERT_EQ(SaveTerrainHeightmap(t, out), 1);
    // Two bytes per sample: 2 × 64 × 64 = 8192 bytes, the same length as the input.
    EXPECT_EQ(ReadFile(out).size(), 2u * 64 * 64);
    EXPECT_EQ(ReadFile(out), bytes);
    // In this test, saving under the .r16 name returns 0, and so does saving into a folder that
    // does not exist.
    EXPECT_EQ(SaveTerrainHeightmap(t, dir.str() + "/x.r16"), 0);
    EXPECT_EQ(SaveTerrainHeightmap(t, dir.str() + "/no/such/folder/x.raw"), 0);
}

// A 64 terrain expects 64 × 64 × 2 = 8192 bytes, so a 100-byte file fails, and the notification
// names both lengths.
TEST_F(TerrainTest, WrongLengthR16GivesTheSizeNotificationAndKeepsTheHeights) {
    TempDir dir;
    TTerrain* t = MakeTerrain();
    SetTerrainHeight(t, 3, 3, 0.5f);
    const std::string path = dir.Write("short.r16", std::string(100, '\x7f'));
    ::setenv("VANTOR_NO_MSGBOX", "1", 1);
    // Capture must begin before the load, or the notification is lost to the test's own output.
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadTerrainHeightmap(t, path), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Raw data stream size does not match requested size.\n100, 8192"),
              std::string::npos)
        << said;
    // Sample (3, 3) still holds the height set before the failed load.
    EXPECT_NEAR(TerrainHeight(t, 3, 3), 0.5f, 1e-4f);
}

// Grey PNGs built byte by byte with zlib, so that no image library is on
// both sides of the test.
void Put32(std::string& s, std::uint32_t v) {
    // Most significant byte first, as PNG integers are stored; 16 becomes 00 00 00 10.
    for (int shift : {24, 16, 8, 0})
        s += static_cast<char>((v >> shift) & 0xff);
}

// The length counts only the data, while the zlib CRC-32 covers the four type bytes plus the data,
// as PNG chunks require.
void Chunk(std::string& png, const char* type, const std::string& data) {
    Put32(png, static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    png += body;
    Put32(png, static_cast<std::uint32_t>(
                   crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

// Pixel (x, y) is 0 for x = 0, else 128 on the top row and 255 below; the
// header may state another size.
std::string GreyPng(int w, int h, int stated_w = 0, int stated_h = 0) {
    std::string raw;
    for (int y = 0; y < h; ++y) {
        // Every scanline begins with its filter byte.
        raw += '\0'; // no filter
        for (int x = 0; x < w; ++x)
            raw += static_cast<char>(x == 0 ? 0 : (y == 0 ? 128 : 255));
    }
    // compressBound gives room for the worst case; the buffer is cut to the real packed length
    // afterwards.
    uLongf packed = compressBound(uLong(raw.size()));
    std::string idat(packed, '\0');
    compress(reinterpret_cast<Bytef*>(idat.data()), &packed,
             reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()));
    idat.resize(packed);
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    // A stated size of 0 means the real one. GreyPng(4, 4, 8193, 4) thus claims 8193 columns while
    // its data holds only 4 × 4 pixels.
    Put32(ihdr, stated_w ? stated_w : w);
    Put32(ihdr, stated_h ? stated_h : h);
    ihdr += std::string("\x08\x00\x00\x00\x00", 5); // 8-bit grey
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", idat);
    Chunk(png, "IEND", "");
    return png;
}

struct BadFile {
    std::string name;
    std::string file;
    std::string bytes;
};

class BadHeightmapTest : public TerrainTest, public ::testing::WithParamInterface<BadFile> {};

// Each case must return 0 and leave sample (9, 9) at the 0.75 it was given.
TEST_P(BadHeightmapTest, IsRefusedAndTheTerrainIsUnchanged) {
    TempDir dir;
    TTerrain* t = MakeTerrain();
    SetTerrainHeight(t, 9, 9, 0.75f);
    const std::string path = dir.Write(GetParam().file, GetParam().bytes);
    ::setenv("VANTOR_NO_MSGBOX", "1", 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadTerrainHeightmap(t, path), 0);
    // The notifications are read only to keep them out of the test log.
    testing::internal::GetCapturedStderr();
    EXPECT_NEAR(TerrainHeight(t, 9, 9), 0.75f, 1e-4f);
}

// Flips bits of one byte. In a 16 × 16 PNG, offset 60 lies past the IHDR chunk, which ends at byte
// 33 (8 + 4 + 4 + 13 + 4).
std::string Corrupted(std::string bytes, size_t at) {
    bytes[at] ^= 0x5a;
    return bytes;
}

// For a 64 terrain: one_short has 8191 bytes, one_long has 8193, and other_square has 128 × 128 ×
// 2 = 32768.
INSTANTIATE_TEST_SUITE_P(
    Terrain, BadHeightmapTest,
    ::testing::Values(BadFile{"empty_raw", "a.raw", ""}, BadFile{"one_byte", "a.raw", "x"},
                      BadFile{"one_short", "a.r16", RawOf(64, 1).substr(1)},
                      BadFile{"one_long", "a.raw", RawOf(64, 1) + "x"},
                      BadFile{"other_square", "a.r16", RawOf(128, 1)},
                      BadFile{"empty_png", "a.png", ""},
                      BadFile{"not_png", "a.png", "P5 64 64 255\n"},
                      BadFile{"truncated_png", "a.png", GreyPng(16, 16).substr(0, 50)},
                      BadFile{"damaged_png", "a.png", Corrupted(GreyPng(16, 16), 60)},
                      BadFile{"absurd_png", "a.png", GreyPng(4, 4, 100000, 100000)},
                      BadFile{"huge_png", "a.png", GreyPng(4, 4, 8193, 4)}),
    CaseName());

// The 2 × 2 image is spread over 64 × 64 samples, and grey levels are divided by 255. Bottom-right
// 255 gives 1, and top-right 128 gives 128 / 255.
TEST_F(TerrainTest, ImageHeightmapMapsTheBottomRowToTheFirstSamples) {
    TempDir dir;
    // Top-down rows: the bottom row (all 255) becomes y = 0.
    const std::string path = dir.Write("h.png", GreyPng(2, 2));
    TTerrain* t = MakeTerrain();
    ASSERT_EQ(LoadTerrainHeightmap(t, path), 1);
    EXPECT_EQ(TerrainHeight(t, 0, 0), 0);
    EXPECT_EQ(TerrainHeight(t, 63, 0), 1);
    EXPECT_EQ(TerrainHeight(t, 0, 63), 0);
    EXPECT_NEAR(TerrainHeight(t, 63, 63), 128 / 255.0f, 1e-6f);
}

} // namespace
} // namespace vantor::test
