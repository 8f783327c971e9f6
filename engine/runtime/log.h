#pragma once
// The engine log: Print and AppLog write one line to the standard output
// stream, which the engine replaces with a TLogStream that copies every
// line to the console and to a log file named after the executable.

#include <cstdio>
#include <memory>
#include <string>

namespace vantor {

// Process-wide switch: 0 silences the console and the log file.
extern int LogEnabled;

enum AppLogFlags { LOG_WARNING = 1, LOG_ERROR = 2 };

// Prefixes "Warning: " (bit 0) and "Error: " (bit 1), prints the line, and
// for bit 1 raises the engine's run-time error carrying the text.
void AppLog(const std::string& text, int flags = 0);

// Logs the hint as a warning, then the text as an error, and raises the
// run-time error carrying both, so the hint reaches the user even with the
// log switched off.
[[noreturn]] void AppLogError(const std::string& text, const std::string& hint);

// Writes one line to the standard output stream and flushes the console.
void Print(const std::string& text);

// A line sink; the log stream is the one the engine installs at start-up.
class TTextLineWriter {
  public:
    virtual ~TTextLineWriter() = default;
    virtual void WriteLine(const std::string& line) = 0;
    virtual void Flush() {}
};

class TLogStream : public TTextLineWriter {
  public:
    // console: where lines go before the log file (standard output by default).
    explicit TLogStream(std::FILE* console = stdout);
    ~TLogStream() override;

    void WriteLine(const std::string& line) override;
    void Flush() override;

    // The log file's name for an executable path: the file name without its
    // folder, cut at its first ".", plus ".log".
    static std::string LogFileName(const std::string& executablePath);
    // Overrides the executable path the file name is derived from.
    void SetExecutablePath(const std::string& path) { executable_ = path; }

  private:
    std::FILE* oldstream_;
    std::FILE* logstream_ = nullptr;
    int writestreamopenfailed_ = 0;
    std::string executable_;
};

// The installed standard output stream (a TLogStream after start-up).
TTextLineWriter* StandardOutput();
// Installs a new standard output stream and returns the previous one.
std::unique_ptr<TTextLineWriter> SetStandardOutput(std::unique_ptr<TTextLineWriter> stream);

} // namespace vantor
