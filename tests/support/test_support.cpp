/*
 * Implements the test helpers on POSIX calls: a randomly named temporary folder removed on
 * destruction, a fork and exec runner with optional output redirection, a whole-file reader and a
 * scoped change of working directory.
 */
#include "support/test_support.h"

#include <fcntl.h>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace vantor::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::random_device rd;
    for (;;) {
        path_ = fs::temp_directory_path() / ("vantor-test-" + std::to_string(rd()));
        // create_directory returns false when the name already exists, so the loop draws another
        // random name.
        if (fs::create_directory(path_)) break;
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing when removal fails.
    fs::remove_all(path_, ec);
}

std::string TempDir::Write(const std::string& relative, const std::string& bytes) const {
    fs::path p = path_ / relative;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
}

int RunProgram(const std::vector<std::string>& argv, const std::string& workdir,
               const std::string& outputFile) {
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        // The child exits with 127 whenever its setup or exec fails. _exit skips the handlers and
        // stream flushes that belong to the parent.
        if (!workdir.empty() && chdir(workdir.c_str()) != 0) _exit(127);
        if (!outputFile.empty()) {
            const int fd = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            // Standard output and standard error both go to the same file.
            if (fd < 0 || dup2(fd, 1) < 0 || dup2(fd, 2) < 0) _exit(127);
            close(fd);
        }
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    // A child ended by a signal yields -1, as does a failed fork or wait.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

ScopedWorkingDir::ScopedWorkingDir(const std::string& dir) : old_(fs::current_path()) {
    fs::current_path(dir);
}

ScopedWorkingDir::~ScopedWorkingDir() {
    std::error_code ec;
    fs::current_path(old_, ec);
}

} // namespace vantor::test
