/*
 * Converts FBX and DAE model files to GMF by running external converter programs, and skips the
 * work when the GMF is newer than the source. A conversion first moves any existing output aside.
 * It then spawns the converter with stdout and stderr piped, drains and logs both, and keeps the
 * new output or restores the old file. DAE takes two steps: dae2fbx writes an FBX beside it, which
 * is then converted like any FBX. The tool folder is the set value, else VANTOR_TOOLS_DIR, else
 * the executable's folder.
 */
#include "assets/converters.h"

#include "platform/filesystem.h"
#include "runtime/log.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The process environment, passed unchanged to the spawned converter.
extern char** environ;

namespace vantor {

namespace {

// Empty until SetConverterFolder sets it; constructed on first use.
std::string& FolderSetting() {
    static std::string folder;
    return folder;
}

bool Exists(const std::string& path) {
    return FileType(path) != FILETYPE_NONE;
}

// Both pipes are drained while the child runs, so a talkative converter
// cannot block on a full pipe.
void Drain(int out, int err, std::string* outText, std::string* errText) {
    pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
    std::string* texts[2] = {outText, errText};
    int open = 2;
    char buffer[4096];
    // Runs until both streams have ended; a retired stream's fd becomes -1, which poll ignores.
    while (open > 0) {
        // Waits with no timeout: a signal interruption retries, and any other poll failure stops
        // with what was read so far.
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int k = 0; k < 2; ++k) {
            // POLLHUP and POLLERR also lead to a read, so a stream's end is seen through read
            // returning 0 or failing.
            if (fds[k].fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t got = read(fds[k].fd, buffer, sizeof buffer);
            if (got > 0) {
                texts[k]->append(buffer, static_cast<size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                fds[k].fd = -1;
                --open;
            }
        }
    }
}

void LogLines(const std::string& text) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // Drops the carriage return of CRLF output.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        Print(line);
        // Steps past the newline; a final newline produces no empty last line ("a\n" prints only
        // "a").
        start = end + 1;
    }
}

// Runs the converter and logs its output; false when it cannot be started.
bool RunConverter(const std::string& name, const std::vector<std::string>& args) {
    const std::string program = ConverterFolder() + "/" + name;
    // A missing or non-executable program counts as not started, which the caller logs as not
    // found.
    if (access(program.c_str(), X_OK) != 0) return false;
    int out[2], err[2];
    if (pipe(out) != 0) return false;
    if (pipe(err) != 0) {
        close(out[0]), close(out[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child the pipes' write ends become stdout and stderr, and all four original
    // descriptors are closed so the child holds only its duplicates.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    for (int fd : {out[0], out[1], err[0], err[1]})
        posix_spawn_file_actions_addclose(&actions, fd);
    // argv[0] is the program path; posix_spawn takes non-const pointers, hence the casts.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must close its write ends before draining, or read would never reach end of file.
    close(out[1]);
    close(err[1]);
    std::string outText, errText;
    if (spawned == 0) Drain(out[0], err[0], &outText, &errText);
    close(out[0]);
    close(err[0]);
    if (spawned != 0) return false;
    int status = 0;
    // Reaps the child, retrying when a signal interrupts the wait.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // The exit status is not consulted; Convert judges success by whether the output file exists.
    LogLines(outText);
    LogLines(errText);
    return true;
}

// Moves an existing output aside before a conversion and puts it back when
// the conversion gives nothing.
class TAsideFile {
  public:
    explicit TAsideFile(const std::string& path) : path_(ResolveCase(path)) {
        if (!Exists(path_)) return;
        // The old output is renamed with a suffix; if the rename fails aside_ stays empty and
        // Cleared reports the file still in the way.
        aside_ = path_ + ".vantor-old";
        std::error_code ec;
        std::filesystem::rename(path_, aside_, ec);
        if (ec) aside_.clear();
    }
    // True when the file no longer stands in the way.
    bool Cleared() const { return !Exists(path_); }
    // Keeps the new file, or restores the old one when there is none.
    bool Finish() {
        std::error_code ec;
        const bool made = Exists(ResolveCase(path_));
        if (!aside_.empty()) {
            // With a new file the aside copy is removed; with none it is renamed back, so a failed
            // run leaves the earlier output in place.
            if (made)
                std::filesystem::remove(aside_, ec);
            else
                std::filesystem::rename(aside_, path_, ec);
        }
        // Once cleared, the destructor's Finish leaves the old file alone, while an early return
        // from Convert still restores it.
        aside_.clear();
        return made;
    }
    ~TAsideFile() { Finish(); }

  private:
    std::string path_, aside_;
};

// Step 1 of both converters.
bool GmfIsNewer(const std::string& path) {
    // Conversion is skipped only when the source is strictly older than the GMF; equal times or a
    // missing GMF (time 0) convert.
    if (FileModificationTime(path) >= FileModificationTime(StripExt(path) + ".gmf")) return false;
    Print("Converted GMF file is newer than source file.  No conversion will be performed.");
    return true;
}

// Converts path into output with the named converter.
bool Convert(const std::string& path, const std::string& output, const std::string& converter,
             const std::vector<std::string>& args) {
    TAsideFile old(output);
    // A leftover output would make a failed run look like success, since success is judged by the
    // file existing.
    if (!old.Cleared()) {
        AppLog("Failed to delete file \"" + output + "\".", LOG_WARNING);
        return false;
    }
    if (!RunConverter(converter, args)) {
        AppLog(converter + ".exe not found.", LOG_WARNING);
        return false;
    }
    // True only if the converter produced the output file.
    if (old.Finish()) return true;
    AppLog("Failed to convert \"" + path + "\".", LOG_WARNING);
    return false;
}

} // namespace

void SetConverterFolder(const std::string& folder) {
    FolderSetting() = folder;
}

std::string ConverterFolder() {
    if (!FolderSetting().empty()) return FolderSetting();
    // An empty environment value counts as unset.
    if (const char* env = std::getenv("VANTOR_TOOLS_DIR"); env && *env) return env;
    return ExecutableDir();
}

std::int64_t FileModificationTime(const std::string& path) {
    // stat, not last_write_time: the file clock's epoch is not the Unix one.
    struct stat st;
    if (stat(ResolveCase(path).c_str(), &st) != 0) return 0;
    // Nanoseconds since the Unix epoch, so 2 s and 5 ns give 2000000005; 0 when stat fails, which
    // makes a missing file the oldest.
    return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

int ConvertFBXToGMF(const std::string& path) {
    if (GmfIsNewer(path)) return 1;
    Print("Converting mesh \"" + path + "\"...");
    const std::string g = StripExt(path) + ".gmf";
    // 1 both for a new conversion and for a GMF already up to date.
    return Convert(path, g, "fbx2gmf", {ResolveCase(path)}) ? 1 : 0;
}

int ConvertDAEToGMF(const std::string& path) {
    if (GmfIsNewer(path)) return 1;
    // The intermediate FBX sits beside the DAE, and its own conversion compares against the same
    // GMF path.
    const std::string f = StripExt(path) + ".fbx";
    Print("Converting mesh \"" + path + "\"...");
    if (!Convert(path, f, "dae2fbx", {ResolveCase(path), ResolveCase(f), "0"})) return 0;
    return ConvertFBXToGMF(f);
}

} // namespace vantor
