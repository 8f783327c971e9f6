// What a package entry must hold to be read: a size its data can honestly
// expand to, a method libzip can decrypt, and data that matches its CRC,
// against packages written by Info-ZIP and then damaged field by field.

#include <gtest/gtest.h>

#include <malloc.h>

#include "runtime/abstract_path.h"
#include "runtime/stream_protocols.h"
#include "runtime/vfs_fixtures.h"
#include "runtime/zip_stream.h"

namespace vantor {
namespace {

using test::kPackings;
using test::MakePackage;
using test::Packing;
using test::ReadOrError;
using test::SampleText;
using test::TempDir;

// The bytes of a package holding one entry "a.bin", packed by Info-ZIP.
std::string Packed(const TempDir& tmp, const Packing& p, const std::string& content) {
    const std::string made = MakePackage(tmp, tmp.str() + "/made/" + p.name + ".pak",
                                         {{"a.bin", content}}, p.password, p.stored);
    EXPECT_FALSE(made.empty());
    return test::ReadFile(made);
}

// Writes damaged package bytes as "<packing>.pak", its password stored.
std::string WritePackage(const TempDir& tmp, const Packing& p, const std::string& bytes) {
    const std::string path = tmp.Write(std::string(p.name) + ".pak", bytes);
    SetZipStreamPassword(path, p.password);
    return path;
}

TEST(ZipEntryTest, StatedSizeMustFitWhatTheDataCanHold) {
    InitializeStreamProtocols();
    TempDir tmp;
    for (const Packing& p : kPackings) {
        const std::string bytes = Packed(tmp, p, SampleText(3000));
        // Traditional encryption puts a 12-byte header before the data;
        // deflate turns at best two bits into a 258-byte match.
        const uint32_t data =
            test::ZipField(bytes, test::kZipCompressedSize) - (*p.password ? 12 : 0);
        const uint32_t most = p.stored ? data : data * 1032;
        const std::pair<uint32_t, bool> claims[] = {
            {most, true}, {most + (p.stored ? 1 : 1032), false}, {0x7FFFFFFF, false}};
        for (const auto& [size, opens] : claims) {
            std::string damaged = bytes;
            test::SetZipField(damaged, test::kZipSize, size);
            const std::string path = WritePackage(tmp, p, damaged);
            EXPECT_EQ(bool(TZipStream::Open(path, "a.bin")), opens) << p.name << " " << size;
        }
    }
    // Zeros are deflate's best case, and still within the bound.
    const std::string zeros(size_t(1) << 20, '\0');
    const std::string package = MakePackage(tmp, tmp.str() + "/zeros.pak", {{"z.bin", zeros}});
    EXPECT_EQ(ReadOrError("zip::" + package + "//z.bin"), zeros);
}

int64_t HeapInUse() {
    return int64_t(mallinfo2().uordblks);
}

TEST(ZipEntryTest, StrongEncryptionFailsTheOpenAndLeavesNothingAllocated) {
    InitializeStreamProtocols();
    TempDir tmp;
    // General purpose bit 6 flags strong encryption, which libzip cannot
    // decrypt; given a password for such an entry, libzip 1.7 kept about
    // 580 bytes of every open.
    for (const Packing& p : {kPackings[0], kPackings[2]}) {
        std::string bytes = Packed(tmp, p, SampleText(100));
        test::SetZipField(bytes, test::kZipFlags, test::ZipField(bytes, test::kZipFlags) | 0x41);
        const std::string path = WritePackage(tmp, p, bytes);
        for (const char* password : {"secret", ""}) {
            SetZipStreamPassword(path, password);
            EXPECT_EQ(ReadOrError("zip::" + path + "//a.bin"), "<null>") << p.name << password;
        }
        SetZipStreamPassword(path, "secret");
        const int64_t before = HeapInUse();
        for (int i = 0; i < 50; ++i)
            TZipStream::Open(path, "a.bin");
        EXPECT_LT(HeapInUse() - before, 50 * 100) << p.name;
    }
}

TEST(ZipEntryTest, WrongCrcIsADataErrorForReadersThatStopAtTheSize) {
    InitializeStreamProtocols();
    TempDir tmp;
    for (const Packing& p : kPackings) {
        // 0: an empty entry is never read; 4096 is the stream buffer's
        // size: buffered reads end exactly at the entry's end too.
        for (const size_t size : {size_t(0), size_t(4096), size_t(5000)}) {
            std::string bytes = Packed(tmp, p, SampleText(size));
            test::SetZipField(bytes, test::kZipCrc, test::ZipField(bytes, test::kZipCrc) ^ 0xFF);
            const std::string url = "zip::" + WritePackage(tmp, p, bytes) + "//a.bin";
            std::string result;
            try {
                Ref<TStream> stream = ReadStream(url);
                result = stream->ReadString(stream->Size()) == "" ? "nothing read" : "read";
            } catch (const TRuntimeError& e) {
                result = e.what();
            }
            EXPECT_EQ(result, "Zip data error") << p.name << " " << size;
        }
    }
}

} // namespace
} // namespace vantor
