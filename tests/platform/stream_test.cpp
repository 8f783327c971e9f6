// Byte streams: field helpers, memory, file and buffered streams, and the
// URL dispatcher.

#include <gtest/gtest.h>

#include "platform/stream.h"
#include "runtime/stream_protocols.h"
#include "support/test_support.h"

namespace vantor {
namespace {

using test::TempDir;

// Each field is written low byte first: WriteByte keeps only 0xAB of 0x1AB, -2 becomes FE FF FF
// FF, and 1.5f is 00 00 C0 3F. WriteLine ends with CR LF, and WriteString adds no terminator. When
// reading back, a read past the end returns 0 and sets ReadFailed, while Eof already holds before
// it.
TEST(StreamTest, FieldsAreLittleEndianByteByByte) {
    TMemoryStream out;
    out.WriteByte(0x1AB);
    out.WriteShort(0xBEEF);
    out.WriteInt(-2);
    out.WriteFloat(1.5f);
    out.WriteDouble(-0.25);
    out.WriteLine("line");
    out.WriteString("tail");
    // The explicit lengths keep the embedded zero bytes that a C string would cut off.
    const std::string expected = std::string("\xAB\xEF\xBE\xFE\xFF\xFF\xFF\x00\x00\xC0\x3F", 11) +
                                 std::string("\0\0\0\0\0\0\xD0\xBF", 8) + "line\r\ntail";
    EXPECT_EQ(out.Bytes(), expected);

    TMemoryStream in(expected.data(), int64_t(expected.size()));
    EXPECT_EQ(in.ReadByte(), 0xAB);
    EXPECT_EQ(in.ReadShort(), 0xBEEF);
    EXPECT_EQ(in.ReadInt(), -2);
    EXPECT_EQ(in.ReadFloat(), 1.5f);
    EXPECT_EQ(in.ReadDouble(), -0.25);
    EXPECT_EQ(in.ReadLine(), "line");
    EXPECT_EQ(in.ReadString(4), "tail");
    EXPECT_FALSE(in.ReadFailed());
    EXPECT_TRUE(in.Eof());
    EXPECT_EQ(in.ReadInt(), 0);
    EXPECT_TRUE(in.ReadFailed());
}

// A CR before the line feed is dropped, a zero byte also ends a line, and the last line needs no
// terminator. Only a read at the very end fails.
TEST(StreamTest, ReadLineStopsAtLineFeedOrZero) {
    const std::string text("one\r\ntwo\nthree\0four", 19);
    TMemoryStream in(text);
    for (const char* line : {"one", "two", "three", "four"})
        EXPECT_EQ(in.ReadLine(), line);
    EXPECT_FALSE(in.ReadFailed());
    EXPECT_EQ(in.ReadLine(), "");
    EXPECT_TRUE(in.ReadFailed());
}

// Writing into borrowed bytes returns 0, and seeks clamp to 0..6 and return the new position. A
// short ReadString returns what is there but still marks the read failed. A null buffer gives size
// 0 whatever size is passed.
TEST(StreamTest, BorrowedMemoryIsReadOnlyAndSeeksClamp) {
    const char bytes[] = "abcdef";
    TMemoryStream in(bytes, 6);
    EXPECT_EQ(in.Write("x", 1), 0);
    EXPECT_EQ(in.Seek(99), 6);
    EXPECT_EQ(in.Seek(-5), 0);
    EXPECT_EQ(in.ReadString(100), "abcdef");
    EXPECT_TRUE(in.ReadFailed());
    TMemoryStream empty(nullptr, 10);
    EXPECT_EQ(empty.Size(), 0);
}

TEST(StreamTest, BufferedStreamMatchesItsSourceEverywhere) {
    std::string bytes(10000, 0);
    // Adding i / 251 breaks the 256-byte period of i * 7, so data read from a wrong offset shows
    // up as a mismatch.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + i / 251);
    TBufferedStream s(MakeRef<TMemoryStream>(bytes), 16); // raised to 1024
    struct Step {
        int64_t seek, count;
    };
    // The steps cross the 1024 boundary, read more than a buffer's worth, step back one byte, and
    // read past the end, where 9990 + 50 yields only 10 bytes.
    for (const Step& step : {Step{0, 10}, Step{1020, 10}, Step{5, 3000}, Step{3000, 1},
                             Step{2999, 2}, Step{9990, 50}, Step{0, 10000}}) {
        EXPECT_EQ(s.Seek(step.seek), step.seek);
        const std::string got = s.ReadString(step.count);
        EXPECT_EQ(got, bytes.substr(size_t(step.seek), size_t(step.count))) << step.seek;
        EXPECT_EQ(s.Pos(), step.seek + int64_t(got.size()));
    }
    EXPECT_EQ(s.Size(), 10000);
}

// Paths resolve case for both reading and writing, and the inner scope closes both streams before
// the files are read from disk. Opening for read and write keeps the contents: after reading "new"
// to position 3, "!!" overwrites "\r\n", giving "new!!". That mode does not create missing files,
// and a folder or an empty path opens nothing.
TEST(StreamTest, PlainFilesResolveCaseForReadingAndWriting) {
    TempDir tmp;
    tmp.Write("Data/Note.TXT", "old content");
    test::ScopedWorkingDir cwd(tmp.str());
    EXPECT_EQ(ReadStream("data\\note.txt")->ReadAll(), "old content");
    {
        Ref<TStream> out = WriteStream("data/note.txt"); // truncates the real file
        ASSERT_TRUE(out);
        out->WriteLine("new");
        Ref<TStream> created = WriteStream("DATA/Fresh.bin"); // created in the real folder
        ASSERT_TRUE(created);
        created->WriteInt(7);
        EXPECT_EQ(created->Size(), 4);
    }
    EXPECT_EQ(test::ReadFile(tmp.str() + "/Data/Note.TXT"), "new\r\n");
    EXPECT_EQ(test::ReadFile(tmp.str() + "/Data/Fresh.bin"), std::string("\7\0\0\0", 4));

    Ref<TStream> both = OpenStream("data/note.txt", true, true);
    ASSERT_TRUE(both);
    EXPECT_EQ(both->ReadString(3), "new");
    both->WriteString("!!");
    EXPECT_EQ(both->Seek(0), 0);
    EXPECT_EQ(both->ReadAll(), "new!!");
    EXPECT_FALSE(OpenStream("data/missing.txt", true, true));
    EXPECT_FALSE(ReadStream("data"));
    EXPECT_FALSE(ReadStream(""));
}

// A file literally named "http::plain.txt" exists, so each failure shows that an unknown or empty
// protocol is refused rather than opened as a plain name.
TEST(StreamTest, OnlyTheEnginesProtocolsAreDispatched) {
    InitializeStreamProtocols();
    TempDir tmp;
    tmp.Write("plain.txt", "plain");
    tmp.Write("http::plain.txt", "named like a url");
    test::ScopedWorkingDir cwd(tmp.str());
    EXPECT_EQ(ReadStream("BUF::plain.txt")->ReadAll(), "plain");
    for (const char* url :
         {"http::plain.txt", "https::plain.txt", "file::plain.txt", "::plain.txt"}) {
        EXPECT_FALSE(ReadStream(url)) << url;
    }
}

// Each Marker answers only the probe path, so other paths pass through. Getting the newer
// factory's text shows it was asked first.
TEST(StreamTest, MostRecentFactoryIsAskedFirst) {
    struct Marker : TStreamFactory {
        explicit Marker(std::string text) : text(std::move(text)) {}
        Ref<TStream> CreateStream(const std::string&, const std::string&, const std::string& path,
                                  bool, bool) override {
            return path == "factory-order-probe" ? MakeRef<TMemoryStream>(text) : nullptr;
        }
        std::string text;
    };
    RegisterStreamFactory(MakeRef<Marker>("first"));
    RegisterStreamFactory(MakeRef<Marker>("second"));
    EXPECT_EQ(ReadStream("buf::factory-order-probe")->ReadAll(), "second");
}

} // namespace
} // namespace vantor
