// Message payloads against hand-written bytes, and decoders that drop short
// or hostile payloads.
#include "vantor.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vantor;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Wraps hand-made bytes for a decoder; used below to pass a record cut one byte short.
TPacket From(const Bytes& bytes) {
    return TPacket(bytes.data(), bytes.size());
}

// Protocol 17 goes out as the little-endian short 11 00 and the name as a CR LF line. Reading the
// same packet starts at its first byte.
TEST(Messages, JoinRequestIsProtocolShortAndNameLine) {
    TPacket p;
    WriteJoinRequest(p, {17, "Ann"});
    EXPECT_EQ(p.Bytes(), (Bytes{0x11, 0x00, 'A', 'n', 'n', '\r', '\n'}));
    const auto back = ReadJoinRequest(p);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->protocol, 17);
    EXPECT_EQ(back->name, "Ann");
}

// An accepted answer is 1, the count of other players and one line for each. A refusal is 0 and
// the reason, which the bytes show as 1 for a taken name and 2 for a protocol mismatch.
TEST(Messages, JoinAnswers) {
    TPacket accepted, taken, protocol;
    WriteJoinAnswer(accepted, {1, 0, {"Bo"}});
    WriteJoinAnswer(taken, {0, JOIN_NAMETAKEN, {}});
    WriteJoinAnswer(protocol, {0, JOIN_PROTOCOL, {}});
    EXPECT_EQ(accepted.Bytes(), (Bytes{1, 1, 'B', 'o', '\r', '\n'}));
    EXPECT_EQ(taken.Bytes(), (Bytes{0, 1}));
    EXPECT_EQ(protocol.Bytes(), (Bytes{0, 2}));
    const auto back = ReadJoinAnswer(accepted);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->others, std::vector<std::string>{"Bo"});
}

// The recipient count comes first, before the text line, and is followed by one line per
// recipient.
TEST(Messages, ChatRequestIsCountTextAndRecipients) {
    TPacket p;
    WriteChatRequest(p, {"hi", {"A"}});
    EXPECT_EQ(p.Bytes(), (Bytes{1, 'h', 'i', '\r', '\n', 'A', '\r', '\n'}));
    const auto back = ReadChatRequest(p);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->text, "hi");
    EXPECT_EQ(back->recipients, std::vector<std::string>{"A"});
}

TEST(Messages, EntityRecordsOfAModelAndAController) {
    TPacket p;
    WriteEntityRecords(p, {{3, CLASS_MODEL, "box.gmf", 0, 0, {1, 0, -2}, {0, 0.5f, 0}},
                           {4, CLASS_CONTROLLER, "", 0.4f, 1.8f, {0, 1, 0}, {0, 0, 0}}});
    // Each record starts with id and class as four-byte integers. A model adds its path line, and
    // a controller adds its radius and height as four-byte floats. Both end with position then
    // rotation as six half floats, so 1 is 00 3C and -2 is 00 C0.
    Bytes expected{0x02, 0x00,                                           // two records
                   0x03, 0,    0,    0,    0x04, 0,    0,    0,          // id 3, class 4
                   'b',  'o',  'x',  '.',  'g',  'm',  'f',  '\r', '\n', // path
                   0x00, 0x3C, 0x00, 0x00, 0x00, 0xC0,                   // position
                   0x00, 0x00, 0x00, 0x38, 0x00, 0x00,                   // rotation
                   0x04, 0,    0,    0,    0x00, 0x00, 0x01, 0x00,       // id 4, class 65536
                   0xCD, 0xCC, 0xCC, 0x3E, 0x66, 0x66, 0xE6, 0x3F,       // radius 0.4, height 1.8
                   0x00, 0x00, 0x00, 0x3C, 0x00, 0x00, 0,    0,    0,    0, 0, 0};
    EXPECT_EQ(p.Bytes(), expected);
    const auto back = ReadEntityRecords(p);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->records.size(), 2u);
    EXPECT_EQ(back->records[0].path, "box.gmf");
    // Exact comparison holds for 1.8 and 0.4 because they travel as full floats. It holds for the
    // position because 1, 0 and -2 are exact halves.
    EXPECT_EQ(back->records[1].height, 1.8f);
    EXPECT_EQ(back->records[1].radius, 0.4f);
    EXPECT_EQ(back->records[0].position, (TVec3{1, 0, -2}));
}

// The pivot, a class the decoder does not read, stops reading with ok false; the controller before
// it is kept and the one after it is lost. A record cut by one byte gives no result at all.
TEST(Messages, AnUnknownClassEndsTheRecordsAndAShortOneDropsThemAll) {
    TPacket p;
    WriteEntityRecords(p, {{1, CLASS_CONTROLLER, "", 1, 2, {}, {}},
                           {2, CLASS_PIVOT, "", 0, 0, {}, {}},
                           {3, CLASS_CONTROLLER, "", 1, 2, {}, {}}});
    const auto back = ReadEntityRecords(p);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->ok);
    EXPECT_EQ(back->records.size(), 1u);

    TPacket whole;
    WriteEntityRecords(whole, {{1, CLASS_CONTROLLER, "", 1, 2, {}, {}}});
    Bytes cut = whole.Bytes();
    cut.pop_back();
    TPacket shortPacket = From(cut);
    EXPECT_FALSE(ReadEntityRecords(shortPacket));
}

// The record count is a short, the sequence an int and the rate a byte. Each record then has its
// id as an int, the byte 1, and position and rotation as half floats, where 0.5 is 00 38.
TEST(Messages, SnapshotLayout) {
    TPacket p;
    WriteSnapshot(p, {7, 30, {{2, 1, {0.5f, 0, 0}, {0, 0, -2}}}});
    EXPECT_EQ(p.Bytes(), (Bytes{0x01, 0x00, 0x07, 0, 0, 0, 30, 0x02, 0, 0, 0,    0x01,
                                0x00, 0x38, 0,    0, 0, 0, 0,  0,    0, 0, 0x00, 0xC0}));
    const auto back = ReadSnapshot(p);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->sequence, 7);
    EXPECT_EQ(back->rate, 30);
    EXPECT_EQ(back->records[0].rotation.z, -2.0f);
}

struct TRecordCase {
    const char* what;
    TEntityRecord record;
    bool acceptable;
};

class AcceptableRecordTest : public ::testing::TestWithParam<TRecordCase> {};

TEST_P(AcceptableRecordTest, Judges) {
    EXPECT_EQ(AcceptableRecord(GetParam().record), GetParam().acceptable) << GetParam().what;
}

const float kInf = std::numeric_limits<float>::infinity();

// The rows mark the bounds. Ids run from 0 to 4095. A model path must be a bare .gmf file name in
// any case, with no slash, back slash or protocol, and a 65-character name is refused. A
// controller radius of 0.05 passes and 0.01 does not; a height of 10 passes and 11 does not.
// Infinite positions and pivots are refused.
INSTANTIATE_TEST_SUITE_P(
    Table, AcceptableRecordTest,
    ::testing::Values(
        TRecordCase{"a model", {0, CLASS_MODEL, "box.gmf", 0, 0, {}, {}}, true},
        TRecordCase{"upper case", {4095, CLASS_MODEL, "Box.GMF", 0, 0, {}, {}}, true},
        TRecordCase{"an id past 4095", {4096, CLASS_MODEL, "box.gmf", 0, 0, {}, {}}, false},
        TRecordCase{"a negative id", {-1, CLASS_MODEL, "box.gmf", 0, 0, {}, {}}, false},
        TRecordCase{"a folder", {0, CLASS_MODEL, "a/box.gmf", 0, 0, {}, {}}, false},
        TRecordCase{"a back slash", {0, CLASS_MODEL, "..\\box.gmf", 0, 0, {}, {}}, false},
        TRecordCase{"a protocol", {0, CLASS_MODEL, "zip::box.gmf", 0, 0, {}, {}}, false},
        TRecordCase{"an FBX", {0, CLASS_MODEL, "box.fbx", 0, 0, {}, {}}, false},
        TRecordCase{
            "a long name", {0, CLASS_MODEL, std::string(61, 'a') + ".gmf", 0, 0, {}, {}}, false},
        TRecordCase{"a controller", {0, CLASS_CONTROLLER, "", 0.05f, 10, {}, {}}, true},
        TRecordCase{"a thin controller", {0, CLASS_CONTROLLER, "", 0.01f, 1, {}, {}}, false},
        TRecordCase{"a tall controller", {0, CLASS_CONTROLLER, "", 1, 11, {}, {}}, false},
        TRecordCase{
            "an infinite position", {0, CLASS_CONTROLLER, "", 1, 1, {kInf, 0, 0}, {}}, false},
        TRecordCase{"a pivot", {0, CLASS_PIVOT, "", 0, 0, {}, {}}, false}));

// Twenty characters are cut to sixteen. A tab anywhere empties the name, while a space is kept.
TEST(Messages, PlayerNamesAreCutAndControlCharactersRefused) {
    EXPECT_EQ(PlayerName("abcdefghijklmnopqrst"), "abcdefghijklmnop");
    EXPECT_EQ(PlayerName("a\tb"), "");
    EXPECT_EQ(PlayerName(""), "");
    EXPECT_EQ(PlayerName("Ann Lee"), "Ann Lee");
}

// 0 rises to 1 and 255 falls to 60, so rates stay within 1 to 60.
TEST(Messages, RatesAreClamped) {
    EXPECT_EQ(ClampedRate(0), 1);
    EXPECT_EQ(ClampedRate(255), 60);
    EXPECT_EQ(ClampedRate(30), 30);
}

} // namespace
