// Entry streams of zip packages: reading, seeking, passwords and damaged
// packages, against packages written by Info-ZIP.

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <vector>

#include "platform/filesystem.h"
#include "runtime/abstract_path.h"
#include "runtime/stream_protocols.h"
#include "runtime/vfs_fixtures.h"
#include "runtime/zip_passwords.h"
#include "runtime/zip_stream.h"

namespace vantor {
namespace {

using test::kPackings;
using test::MakePackage;
using test::Packing;
using test::ReadOrError;
using test::SampleText;
using test::TempDir;

// Parameterized over kPackings, so every TEST_P below runs against deflated, stored and encrypted
// copies of the same 5000-byte entry.
class VfsZipTest : public ::testing::TestWithParam<Packing> {
  protected:
    void SetUp() override {
        InitializeStreamProtocols();
        package = MakePackage(tmp, tmp.str() + "/Pack.PAK", {{"Dir/Entry.Bin", content}},
                              GetParam().password, GetParam().stored);
        ASSERT_FALSE(package.empty());
        // Setting the password for unencrypted packings too shows a stored password does no harm
        // there.
        SetZipStreamPassword(package, GetParam().password);
        url = "zip::" + package + "//Dir/Entry.Bin";
    }

    TempDir tmp;
    const std::string content = SampleText(5000);
    std::string package, url;
};

TEST_P(VfsZipTest, ReadsWholeEntryThroughEveryName) {
    EXPECT_EQ(ReadOrError(url), content);
    // Canonical (lower-case) locations find the mixed-case package and entry.
    EXPECT_EQ(ReadOrError(AbstractPath(url)), content);
    // buf:: wraps the entry stream in another stream and must give the same bytes.
    EXPECT_EQ(ReadOrError("buf::" + url), content);
    ClearAbstractPaths();
    // Indexing the temporary folder lists Pack.PAK's entry under its lower-cased bare name.
    RegisterAbstractPath(tmp.str());
    EXPECT_EQ(ReadOrError("abstract::entry.bin"), content);
    ClearAbstractPaths();
}

TEST_P(VfsZipTest, SeeksBackwardAndForward) {
    Ref<TZipStream> raw = TZipStream::Open(package, "Dir/Entry.Bin");
    ASSERT_TRUE(raw);
    Ref<TStream> buffered = ReadStream(url);
    ASSERT_TRUE(buffered);
    // The raw entry stream and the stream ReadStream returns must follow the same seek rules.
    for (TStream* s : {static_cast<TStream*>(raw), buffered.get()}) {
        EXPECT_EQ(s->Size(), 5000);
        struct Step {
            int64_t seek, expected;
        };
        // 100 then 50: a backward seek restarts the entry; 4321 crosses several discard chunks.
        for (const Step& step : {Step{100, 100}, Step{50, 50}, Step{4321, 4321}, Step{7, 7},
                                 Step{7, 7}, Step{9000, 5000}}) {
            // The second 7 is a backward seek again, since reading ten bytes moved the position to
            // 17. 9000 clamps to the size 5000, where the read gives an empty string.
            EXPECT_EQ(s->Seek(step.seek), step.expected);
            EXPECT_EQ(s->Pos(), step.expected);
            EXPECT_EQ(s->ReadString(10), content.substr(size_t(step.expected), 10));
        }
        EXPECT_TRUE(s->Eof());
    }
}

TEST_P(VfsZipTest, EntryStreamsAreReadOnly) {
    EXPECT_FALSE(WriteStream(url));
    EXPECT_FALSE(OpenStream(url, true, true));
    // The entry name matches in any case when opened directly.
    Ref<TZipStream> raw = TZipStream::Open(package, "dir/entry.bin");
    ASSERT_TRUE(raw);
    try {
        // Writing raises TRuntimeError instead of reporting a short write.
        raw->Write("x", 1);
        FAIL() << "write succeeded";
    } catch (const TRuntimeError& e) {
        EXPECT_STREQ(e.what(), "Stream is not writeable");
    }
}

TEST_P(VfsZipTest, WrongOrMissingPasswordIsDataError) {
    // A password stored for a package without encryption is not used.
    const bool encrypted = *GetParam().password;
    for (const char* password : {"wrong", ""}) {
        SetZipStreamPassword(package, password);
        // For encrypted packings, a wrong and an empty password both end in a data error;
        // unencrypted ones read whatever is stored.
        EXPECT_TRUE(ReadOrError(url) == (encrypted ? "<error: Zip data error>" : content))
            << password;
    }
}

TEST_P(VfsZipTest, DamagedPackagesFailCleanly) {
    std::string bytes = test::ReadFile(package);
    // Truncated: the central directory is gone.
    tmp.Write("Cut.pak", bytes.substr(0, bytes.size() / 2));
    // With the central directory cut off, the open gives no stream rather than an error.
    EXPECT_EQ(ReadOrError("zip::" + tmp.str() + "/cut.pak//dir/entry.bin"), "<null>");
    // Corrupt: flip bytes in the middle of the entry's data.
    for (size_t i = 1000; i < 1016; ++i)
        bytes[i] = char(~bytes[i]);
    tmp.Write("Bad.pak", bytes);
    // Passwords are keyed by package, so the copy needs its own; the lower-cased name still
    // reaches Bad.pak, and the flipped bytes give a data error.
    SetZipStreamPassword(tmp.str() + "/bad.pak", GetParam().password);
    EXPECT_EQ(ReadOrError("zip::" + tmp.str() + "/bad.pak//dir/entry.bin"),
              "<error: Zip data error>");
}

INSTANTIATE_TEST_SUITE_P(Packings, VfsZipTest, ::testing::ValuesIn(kPackings),
                         [](const auto& info) { return std::string(info.param.name); });

// zip:: finds entries in any case, and a missing package or entry gives no stream. zip?:: prefers
// the packed entry and otherwise opens the entry name as a plain file. http:: and file:: names do
// not open here.
TEST(VfsZipNamesTest, FallbackAndMissingNames) {
    InitializeStreamProtocols();
    TempDir tmp;
    tmp.Write("loose.txt", "loose");
    MakePackage(tmp, tmp.str() + "/p.pak", {{"a.txt", "packed"}});
    test::ScopedWorkingDir cwd(tmp.str());
    struct Case {
        std::string url, expected;
    };
    const Case cases[] = {
        {"zip::p.pak//A.TXT", "packed"},
        {"ZIP::P.PAK//a.txt", "packed"},
        {"zip::p.pak//other::a.txt", "packed"}, // only the text after "::" is the entry
        {"zip::p.pak", "<null>"},
        {"zip::p.pak//missing.txt", "<null>"},
        {"zip::missing.pak//loose.txt", "<null>"},
        {"zip?::missing.pak//loose.txt", "loose"},
        {"zip?::p.pak//loose.txt", "loose"},
        {"zip?::p.pak//a.txt", "packed"},
        {"zip?::missing.pak//missing.txt", "<null>"},
        {"http::loose.txt", "<null>"},
        {"file::loose.txt", "<null>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadOrError(c.url), c.expected) << c.url;
}

TEST(VfsZipPasswordTest, EverySpellingOfAPackageGivesOneKey) {
    // Relative spellings are made absolute against /tmp, then normalized, lower-cased and written
    // with doubled backslashes, so every spelling maps to one key.
    test::ScopedWorkingDir cwd("/tmp");
    const std::string key = ZipPasswordKey("/tmp/Data/pack.pak");
    EXPECT_EQ(key, "\\\\tmp\\\\data\\\\pack.pak");
    for (const char* spelling : {"/TMP/DATA/PACK.PAK", "\\tmp\\data\\pack.pak", "Data/Pack.pak",
                                 "./data/x/../pack.pak", "//tmp///data/./pack.pak"}) {
        EXPECT_EQ(ZipPasswordKey(spelling), key) << spelling;
    }
}

TEST(VfsZipPasswordTest, PasswordStoredUnderAnotherSpellingOpensThePackage) {
    InitializeStreamProtocols();
    TempDir tmp;
    MakePackage(tmp, tmp.str() + "/Sub/Locked.pak", {{"a.txt", "open sesame"}}, "pw");
    test::ScopedWorkingDir cwd(tmp.str());
    const std::string url = "zip::" + tmp.str() + "/Sub/Locked.pak//a.txt";
    // With no password stored for it, the encrypted entry fails as a data error.
    EXPECT_EQ(ReadOrError(url), "<error: Zip data error>");
    // A relative spelling with backslashes, .. and other case keys to the same package.
    SetZipStreamPassword(".\\SUB\\x\\..\\locked.PAK", "pw");
    EXPECT_EQ(ReadOrError(url), "open sesame");
    EXPECT_EQ(ReadOrError(AbstractPath(url)), "open sesame");
}

TEST(VfsZipPasswordTest, TheErrorsHintNamesThePackageAndTheSettingNeverThePassword) {
    InitializeStreamProtocols();
    // Earlier tests in the same program may have named another setting.
    SetZipPasswordSetting("SetZipStreamPassword");
    TempDir tmp;
    MakePackage(tmp, tmp.str() + "/Hint.pak", {{"a.txt", "open sesame"}}, "right");
    const std::string package = tmp.str() + "/Hint.pak", url = "zip::" + package + "//a.txt";
    const std::string named = "Package \"" + package + "\"";
    struct Case {
        const char* password;
        std::vector<std::string> hints; // one of them
    };
    // A wrong password passes the check byte one time in 256 and fails in
    // the data instead.
    const Case cases[] = {
        {"", {named + " is encrypted and no password is set for it (SetZipStreamPassword)."}},
        {"wrong-secret",
         {named + " could not be decrypted: its password (the variable GAME_PW) is wrong.",
          named + " is damaged, or its password (the variable GAME_PW) is wrong."}},
    };
    for (const Case& c : cases) {
        SetZipStreamPassword(package, c.password);
        // Only the wrong-password case names a different setting; the empty case keeps the
        // default, which appears in its hint.
        if (*c.password) SetZipPasswordSetting("the variable GAME_PW");
        try {
            // A wrong password may pass the check byte and fail in the data.
            if (Ref<TStream> stream = ReadStream(url)) stream->ReadAll();
            ADD_FAILURE() << "no error for password \"" << c.password << "\"";
        } catch (const TRuntimeError& e) {
            EXPECT_STREQ(e.what(), "Zip data error");
            // Each accepted hint names the package and the setting, never the password.
            EXPECT_THAT(c.hints, ::testing::Contains(e.Hint()));
        }
    }
    SetZipPasswordSetting("SetZipStreamPassword");
}

} // namespace
} // namespace vantor
