/*
 * Routes every logged line through one installed writer, made on first use as a TLogStream on
 * standard output unless SetStandardOutput installed another. Error logging prints, flushes that
 * writer, then raises TRuntimeError.
 */
#include "runtime/log.h"

#include "platform/filesystem.h"
#include "runtime/error.h"

namespace vantor {

int LogEnabled = 1;

namespace {

std::unique_ptr<TTextLineWriter>& InstalledOutput() {
    static std::unique_ptr<TTextLineWriter> output;
    return output;
}

} // namespace

TTextLineWriter* StandardOutput() {
    auto& output = InstalledOutput();
    // With none installed, at start or after installing null, a console-and-file TLogStream is
    // made.
    if (!output) output = std::make_unique<TLogStream>();
    return output.get();
}

std::unique_ptr<TTextLineWriter> SetStandardOutput(std::unique_ptr<TTextLineWriter> stream) {
    std::swap(InstalledOutput(), stream);
    // The previous writer is handed back, or null when none had been made yet.
    return stream;
}

void Print(const std::string& text) {
    StandardOutput()->WriteLine(text);
}

namespace {

// The error may end the process: what was logged must reach the file.
[[noreturn]] void RaiseLogged(const std::string& line, const std::string& hint) {
    StandardOutput()->Flush();
    RuntimeError(line, hint);
}

} // namespace

void AppLog(const std::string& text, int flags) {
    std::string line = text;
    if (flags & LOG_WARNING) line = "Warning: " + line;
    if (flags & LOG_ERROR) line = "Error: " + line;
    Print(line);
    if (flags & LOG_ERROR) RaiseLogged(line, "");
}

void AppLogError(const std::string& text, const std::string& hint) {
    // LOG_WARNING alone only prints, so the hint line comes before the error line.
    AppLog(hint, LOG_WARNING);
    const std::string line = "Error: " + text;
    Print(line);
    RaiseLogged(line, hint);
}

TLogStream::TLogStream(std::FILE* console) : oldstream_(console) {}

TLogStream::~TLogStream() {
    if (logstream_) std::fclose(logstream_);
}

// E.g. "/bin/game.x86_64" gives "game.log"; a name without "." is kept whole.
std::string TLogStream::LogFileName(const std::string& executablePath) {
    std::string name = StripDir(executablePath);
    return name.substr(0, name.find('.')) + ".log";
}

void TLogStream::WriteLine(const std::string& line) {
    if (LogEnabled == 0) return;
    if (oldstream_) {
        std::fwrite(line.data(), 1, line.size(), oldstream_);
        std::fputc('\n', oldstream_);
        std::fflush(oldstream_);
    }
    // The file opens on the first line written, truncating an earlier log; a failed open is never
    // retried, and later lines reach only the console.
    if (!logstream_) {
        if (writestreamopenfailed_) return;
        std::string exe = executable_.empty() ? ExecutablePath() : executable_;
        logstream_ = std::fopen(LogFileName(exe).c_str(), "wb");
        if (!logstream_) {
            writestreamopenfailed_ = 1;
            return;
        }
    }
    std::fwrite(line.data(), 1, line.size(), logstream_);
    // File lines end in CR LF and, unlike the console, are not flushed per line.
    std::fwrite("\r\n", 1, 2, logstream_);
}

void TLogStream::Flush() {
    if (logstream_) std::fflush(logstream_);
}

} // namespace vantor
