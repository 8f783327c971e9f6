#pragma once
// Runs a program (no shell) with extra environment variables, its standard
// output and error going to files, and returns its exit status.

#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <string>
#include <vector>

extern char** environ;

namespace vantor::test {

struct TChildRun {
    std::vector<std::string> argv;
    std::vector<std::string> env; // "NAME=value", added to this process's
    std::string workdir, stdoutfile, stderrfile;
};

// -1 when the program could not start or did not exit normally.
inline int RunChild(const TChildRun& run) {
    // The extra variables replace this process's of the same name.
    auto overridden = [&](const std::string& entry) {
        for (const auto& extra : run.env)
            if (entry.compare(0, extra.find('=') + 1, extra, 0, extra.find('=') + 1) == 0)
                return true;
        return false;
    };
    std::vector<std::string> envtext(run.env);
    for (char** e = environ; *e; ++e)
        if (!overridden(*e)) envtext.emplace_back(*e);
    std::vector<char*> args, envp;
    for (const auto& a : run.argv)
        args.push_back(const_cast<char*>(a.c_str()));
    for (const auto& e : envtext)
        envp.push_back(const_cast<char*>(e.c_str()));
    args.push_back(nullptr);
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const int mode = O_WRONLY | O_CREAT | O_TRUNC;
    posix_spawn_file_actions_addopen(&actions, 1, run.stdoutfile.c_str(), mode, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, run.stderrfile.c_str(), mode, 0644);
    if (!run.workdir.empty()) posix_spawn_file_actions_addchdir_np(&actions, run.workdir.c_str());
    pid_t pid = 0;
    const int started = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace vantor::test
