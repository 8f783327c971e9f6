/*
 * Checks logging end to end. Print and AppLog write each line to the console stream and to a log
 * file in the working folder named after the executable, with a level prefix. The LogTest fixture
 * installs a TLogStream over a temporary file through SetStandardOutput and restores the previous
 * writer afterwards, so each test sees only its own output. Errors raise TRuntimeError even when
 * LogEnabled is off. Under RunGuarded they end the process with exit code 255, printing any hint
 * as a warning line first.
 */
#include "runtime/error.h"
#include "runtime/log.h"

#include "support/test_support.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace vantor {
namespace {

// Flushes pending writes and rewinds before reading, so the result holds everything written to f
// so far whatever its current position; it leaves the position at the end.
std::string ReadAll(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string out;
    char buf[256];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    return out;
}

// Installs a log stream over a temporary console inside a temporary working
// folder, and puts everything back afterwards.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        console_ = std::tmpfile();
        auto stream = std::make_unique<TLogStream>(console_);
        stream->SetExecutablePath("/opt/game/my.tool.exe");
        // SetStandardOutput hands back the writer it replaces; keeping it in old_ is what lets
        // TearDown put it back.
        old_ = SetStandardOutput(std::move(stream));
        // LogEnabled is global and some tests clear it, so each test starts with logging on.
        LogEnabled = 1;
    }
    void TearDown() override {
        SetStandardOutput(std::move(old_));
        LogEnabled = 1;
        std::fclose(console_);
    }
    std::string LogFile() {
        // Flushing first makes buffered lines reach my.log before it is read; the name is the
        // executable path set in SetUp, cut at its first dot.
        StandardOutput()->Flush();
        return test::ReadFile(dir_.str() + "/my.log");
    }

    // dir_ is declared before cwd_, so the working folder is restored before the temporary folder
    // is removed.
    test::TempDir dir_;
    test::ScopedWorkingDir cwd_{dir_.str()};
    std::FILE* console_ = nullptr;
    std::unique_ptr<TTextLineWriter> old_;
};

TEST_F(LogTest, PrefixesOnConsoleAndFile) {
    Print("plain");
    AppLog("careful", LOG_WARNING);
    // An error line is still written before the throw.
    EXPECT_THROW(AppLog("broken", LOG_ERROR), TRuntimeError);
    try {
        // Prefixes stack with the error prefix outermost.
        AppLog("both", LOG_WARNING | LOG_ERROR);
    } catch (const TRuntimeError& e) {
        EXPECT_STREQ(e.what(), "Error: Warning: both");
    }
    const std::string lines = "plain|Warning: careful|Error: broken|Error: Warning: both|";
    std::string console = ReadAll(console_), file = LogFile();
    // Console lines end in a bare newline and file lines in CR LF; turning the newlines into bars
    // lets the console be checked as one string.
    for (char& c : console)
        if (c == '\n') c = '|';
    EXPECT_EQ(console, lines);
    EXPECT_EQ(file, "plain\r\nWarning: careful\r\nError: broken\r\nError: Warning: both\r\n");
}

TEST_F(LogTest, BytesReachTheFileUnchanged) {
    Print("caf\xC3\xA9 \x01");
    EXPECT_EQ(LogFile(), "caf\xC3\xA9 \x01\r\n");
}

TEST_F(LogTest, DisabledWritesNothingAnywhereButErrorsStillRaise) {
    LogEnabled = 0;
    Print("hidden");
    EXPECT_THROW(AppLog("stop", LOG_ERROR), TRuntimeError);
    EXPECT_EQ(ReadAll(console_), "");
    // While disabled, the log file is not even created.
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "my.log"));
}

TEST(LogFileName, CutAtFirstDot) {
    EXPECT_EQ(TLogStream::LogFileName("/usr/bin/tamblor"), "tamblor.log");
    EXPECT_EQ(TLogStream::LogFileName("C:\\games\\tool.exe"), "tool.log");
    // Both slash kinds separate folders, and the cut at the first dot turns my.tool.exe into
    // my.log.
    EXPECT_EQ(TLogStream::LogFileName("/x/my.tool.exe"), "my.log");
}

TEST(LogFileName, FailedOpenIsRememberedAndConsoleGoesOn) {
    std::FILE* console = std::tmpfile();
    TLogStream stream(console);
    stream.SetExecutablePath("/opt/game/x");
    test::TempDir dir;
    // A folder in the file's place makes the open fail, even for root.
    std::filesystem::create_directory(dir.path() / "x.log");
    test::ScopedWorkingDir cwd(dir.str());
    // The open fails here because a folder holds the file's name; the console still gets the line.
    stream.WriteLine("one");
    std::filesystem::remove(dir.path() / "x.log");
    // The folder is gone, but the stream does not retry the open, so x.log stays absent.
    stream.WriteLine("two");
    EXPECT_EQ(ReadAll(console), "one\ntwo\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "x.log")) << "no second attempt";
    std::fclose(console);
}

int LogAnError() {
    AppLog("fatal", LOG_ERROR);
    return 0;
}

// Exit code 255 is minus one as seen through the 8-bit process exit status.
TEST(LogDeathTest, ErrorEndsTheProgramWithMinusOne) {
    EXPECT_EXIT(
        {
            LogEnabled = 0;
            RunGuarded(LogAnError);
        },
        ::testing::ExitedWithCode(255), "Error: fatal");
}

int LogAnErrorWithAHint() {
    AppLogError("Zip data error", "Package \"a.pak\" could not be decrypted.");
    return 0;
}

// The regex anchors require exactly these two lines on the error output: the hint as a Warning
// line first, then the Error line, even with LogEnabled at 0.
TEST(LogDeathTest, AnErrorsHintReachesTheUserBeforeItEvenWithTheLogOff) {
    EXPECT_EXIT(
        {
            LogEnabled = 0;
            RunGuarded(LogAnErrorWithAHint);
        },
        ::testing::ExitedWithCode(255),
        "^Warning: Package \"a.pak\" could not be decrypted.\nError: Zip data error\n$");
}

} // namespace
} // namespace vantor
