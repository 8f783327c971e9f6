// The clip list reader: markers, frame numbers, broken files, and the
// stream names it is read through.

#include "character.h"
#include "clip_file.h"

#include "runtime/vfs_fixtures.h"
#include "support/test_support.h"

#include "vantor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

namespace tamblor {
namespace {

using namespace std::string_literals;
using vantor::test::TempDir;
using Clips = std::vector<std::pair<int, int>>;

// Lists each clip's start and end frames by ID, from 0 to AnimCount - 1.
Clips ClipsOf(const TCharacter& character) {
    Clips clips;
    for (int id = 0; id < character.AnimCount; ++id) {
        const TAnimation* clip = character.AnimationFromID(id);
        clips.emplace_back(clip->StartFrame, clip->EndFrame);
    }
    return clips;
}

// A failed load is reported as a test failure labelled with the path, and the clips read so far
// are still returned.
Clips ReadClips(const std::string& path) {
    TCharacter character;
    EXPECT_TRUE(LoadClipFile(path, character)) << path;
    return ClipsOf(character);
}

class ClipFile : public ::testing::Test {
  protected:
    void SetUp() override { vantor::InitializeEngine(); }
    TempDir dir_;
};

TEST_F(ClipFile, Cases) {
    struct Case {
        const char* what;
        std::string text;
        Clips clips;
    };
    // A marker line counts only when the whole line is the marker, in any letter case; one space
    // before or after it hides the block. Frame lines may start with blanks, a sign, $ for hex or
    // % for binary, and they stop at the first other character. Missing or digitless lines give 0.
    // Values wrap modulo 2^32, so $FFFFFFFF reads as -1, and twenty nines give 10^20 - 1 mod 2^32
    // = 1661992959. The s literal keeps the zero byte, which ends a line just as a newline does.
    const Case cases[] = {
        {"one block", "<<ANIM_START>>\n12\n40\n<<ANIM_END>>\n", {{12, 40}}},
        {"markers in any case, anything inside ignored",
         "intro\n<<anim_start>>\n1\n2\nWalk\n<<Anim_End>>\n<<ANIM_START>>\n3\n4\n<<ANIM_END>>",
         {{1, 2}, {3, 4}}},
        {"blank before a marker", " <<ANIM_START>>\n1\n2\n<<ANIM_END>>\n", {}},
        {"blank after a marker", "<<ANIM_START>> \n1\n2\n<<ANIM_END>>\n", {}},
        {"missing end marker: next start ignored",
         "<<ANIM_START>>\n1\n2\n<<ANIM_START>>\n3\n4\n",
         {{1, 2}}},
        {"hex, binary, sign and blanks",
         "<<ANIM_START>>\n  $1f\n%101\n<<ANIM_END>>\n<<ANIM_START>>\n-$10\n+8\n<<ANIM_END>>",
         {{31, 5}, {-16, 8}}},
        {"digits up to the first other character",
         "<<ANIM_START>>\n12abc\n\t7 9\n<<ANIM_END>>",
         {{12, 7}}},
        {"lines without digits", "<<ANIM_START>>\nabc\n$\n<<ANIM_END>>", {{0, 0}}},
        {"ends right after the start marker", "junk\n<<ANIM_START>>", {{0, 0}}},
        {"ends after the start frame", "<<ANIM_START>>\n5\n", {{5, 0}}},
        {"carriage returns and zero bytes",
         "<<ANIM_START>>\r\n7\r\n9\0<<ANIM_END>>\r\n<<ANIM_START>>\n1\n2\n"s,
         {{7, 9}, {1, 2}}},
        {"32-bit wrap", "<<ANIM_START>>\n$FFFFFFFF\n99999999999999999999\n", {{-1, 1661992959}}},
        {"empty file", "", {}},
    };
    // Every case overwrites the same Animations.txt, so no earlier case's text can leak into a
    // later one.
    for (const Case& c : cases)
        EXPECT_EQ(ReadClips(dir_.Write("Animations.txt", c.text)), c.clips) << c.what;
}

// A clip read from the file has an empty name, no flags and speed 0.5, and it starts at its start
// frame.
TEST_F(ClipFile, ClipsLoopAtHalfAFramePerReferenceFrame) {
    TCharacter character;
    LoadClipFile(dir_.Write("a.txt", "<<ANIM_START>>\n3\n9\n<<ANIM_END>>"), character);
    const TAnimation* clip = character.AnimationFromID(0);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name, "");
    EXPECT_EQ(clip->Flags, 0);
    EXPECT_EQ(clip->Speed, 0.5f);
    EXPECT_EQ(clip->CurrentFrame, 3.0f);
}

TEST_F(ClipFile, AMissingFileIsReportedAndAddsNothing) {
    TCharacter character;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(LoadClipFile(dir_.str() + "/Animations.txt", character));
    // A folder path must fail as well, but only the missing file's message is checked below.
    EXPECT_FALSE(LoadClipFile(dir_.str(), character)) << "a folder is no file";
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("File '" + dir_.str() + "/Animations.txt' doesn't exist."),
              std::string::npos)
        << err;
    EXPECT_EQ(character.AnimCount, 0);
}

// The zip tool runs inside src so that the entry is stored without a folder. The entry is read
// through the zip:: prefix with a doubled backslash separator, then through abstract::, where the
// lowercase name must still find Clips.txt.
TEST_F(ClipFile, ReadThroughPackagesAndTheAbstractIndex) {
    const std::string text = "<<ANIM_START>>\n2\n6\n<<ANIM_END>>\n";
    dir_.Write("src/Clips.txt", text);
    const std::string pak = dir_.str() + "/Clips.pak";
    ASSERT_EQ(
        vantor::test::RunProgram({"zip", "-q", "-P", "pw", pak, "Clips.txt"}, dir_.str() + "/src"),
        0);
    vantor::SetZipStreamPassword(pak, "pw");
    EXPECT_EQ(ReadClips("zip::" + pak + "\\\\Clips.txt"), (Clips{{2, 6}}));

    vantor::RegisterAbstractPath(dir_.str() + "/src");
    EXPECT_EQ(ReadClips("abstract::clips.txt"), (Clips{{2, 6}}));
}

TEST_F(ClipFile, AWrongCrcInAPackageIsADataError) {
    // Exactly the stream buffer's size, so that the reader's last buffered
    // read ends at the entry's end; then the CRC field is damaged.
    std::string text = "<<ANIM_START>>\n2\n6\n<<ANIM_END>>\n";
    // The text is padded to 4095 bytes, and the newline brings it to 4096.
    text.resize(4095, ' ');
    text += '\n';
    // An empty password builds an unencrypted package, and "pw" builds an encrypted one; both must
    // report the bad CRC.
    for (const char* password : {"", "pw"}) {
        const std::string made = vantor::test::MakePackage(dir_, dir_.str() + "/made.pak",
                                                           {{"Clips.txt", text}}, password);
        std::string bytes = vantor::test::ReadFile(made);
        std::filesystem::remove(made);
        const uint32_t crc = vantor::test::ZipField(bytes, vantor::test::kZipCrc);
        // XOR with 0xFF flips the low eight bits, so the stored CRC can no longer match the data.
        vantor::test::SetZipField(bytes, vantor::test::kZipCrc, crc ^ 0xFF);
        const std::string pak = dir_.Write("Clips.pak", bytes);
        vantor::SetZipStreamPassword(pak, password);
        TCharacter character;
        // The damage must surface as a TRuntimeError with the text "Zip data error"; a normal
        // return from LoadClipFile fails the test.
        try {
            LoadClipFile("zip::" + pak + "//Clips.txt", character);
            ADD_FAILURE() << "read without error" << password;
        } catch (const vantor::TRuntimeError& e) {
            EXPECT_STREQ(e.what(), "Zip data error") << password;
        }
    }
}

} // namespace
} // namespace tamblor
