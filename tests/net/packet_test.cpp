// TPacket's bytes, written by hand, and its reads that never pass the end.
#include "vantor.h"

#include <gtest/gtest.h>

using namespace vantor;

namespace {

using Bytes = std::vector<std::uint8_t>;

// WriteByte keeps only the low byte, so 0x105 gives 05. -2 becomes FE FF FF FF, and 1.0f is
// written as its four IEEE bytes, lowest first.
TEST(Packet, WritesLittleEndianNumbersAndCrLfLines) {
    TPacket p;
    p.WriteByte(0x105);
    p.WriteShort(0x1234);
    p.WriteInt(-2);
    p.WriteFloat(1.0f);
    p.WriteFloat16(-2.0f);
    p.WriteLine("ab");
    EXPECT_EQ(p.Bytes(), (Bytes{0x05, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F,
                                0x00, 0xC0, 'a', 'b', '\r', '\n'}));
}

TEST(Packet, ReadsWhatItWrote) {
    TPacket p;
    p.WriteShort(65535);
    p.WriteInt(123456789);
    p.WriteFloat(2.5f);
    p.WriteFloat16(0.5f);
    p.WriteLine("line");
    EXPECT_EQ(p.ReadShort(), 65535);
    EXPECT_EQ(p.ReadInt(), 123456789);
    EXPECT_EQ(p.ReadFloat(), 2.5f);
    EXPECT_EQ(p.ReadFloat16(), 0.5f);
    EXPECT_EQ(p.ReadLine(), "line");
    EXPECT_TRUE(p.Eof());
    EXPECT_FALSE(p.Failed());
}

// A line ends at a line feed, and only a carriage return just before that feed is dropped. The
// lone final line feed gives an empty line.
TEST(Packet, ReadLineTakesABareLineFeedAndKeepsOtherCarriageReturns) {
    const Bytes bytes{'a', '\r', 'b', '\n', 'c', '\r', '\n', '\n'};
    TPacket p(bytes.data(), bytes.size());
    EXPECT_EQ(p.ReadLine(), "a\rb");
    EXPECT_EQ(p.ReadLine(), "c");
    EXPECT_EQ(p.ReadLine(), "");
    EXPECT_FALSE(p.Failed());
}

// A failed read moves nothing and returns 0. The packet stays failed until Rewind, after which the
// first two bytes read as 0x0201.
TEST(Packet, AReadPastTheEndFailsAndReadsNothing) {
    const Bytes bytes{1, 2, 3};
    TPacket p(bytes.data(), bytes.size());
    EXPECT_EQ(p.ReadInt(), 0);
    EXPECT_TRUE(p.Failed());
    EXPECT_EQ(p.Pos(), 0u);
    EXPECT_EQ(p.ReadByte(), 0); // stays failed
    p.Rewind();
    EXPECT_EQ(p.ReadShort(), 0x0201);
}

// A line with no line feed fails. kMaxLine characters read back whole, but one more fails.
TEST(Packet, ALineWithoutItsEndOrLongerThanTheCapFails) {
    const Bytes open{'a', 'b'};
    TPacket p(open.data(), open.size());
    EXPECT_EQ(p.ReadLine(), "");
    EXPECT_TRUE(p.Failed());

    TPacket longLine;
    longLine.WriteLine(std::string(TPacket::kMaxLine + 1, 'x'));
    longLine.ReadLine();
    EXPECT_TRUE(longLine.Failed());

    TPacket atCap;
    atCap.WriteLine(std::string(TPacket::kMaxLine, 'x'));
    EXPECT_EQ(atCap.ReadLine().size(), TPacket::kMaxLine);
}

// Copy appends the bytes of b after those of a.
TEST(Packet, CopyAppendsAnotherPacket) {
    TPacket a, b;
    a.WriteByte(1);
    b.WriteShort(0x0302);
    a.Copy(b);
    EXPECT_EQ(a.Bytes(), (Bytes{1, 2, 3}));
}

} // namespace
