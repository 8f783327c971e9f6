#pragma once
// Helpers shared by the tests.

#include <filesystem>
#include <string>
#include <vector>

namespace vantor::test {

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    // Writes a file (creating its folders) and returns its full path.
    std::string Write(const std::string& relative, const std::string& bytes) const;

private:
    std::filesystem::path path_;
};

// Runs a program with an argument vector (no shell) in the given folder,
// waits for it and returns its exit status (-1 if it could not start). With
// an output file, its standard output and error go there.
int RunProgram(const std::vector<std::string>& argv, const std::string& workdir = "",
               const std::string& outputFile = "");

// Reads a whole file; empty if it cannot be read.
std::string ReadFile(const std::string& path);

// Changes the working directory for the lifetime of the object.
class ScopedWorkingDir {
public:
    explicit ScopedWorkingDir(const std::string& dir);
    ~ScopedWorkingDir();

private:
    std::filesystem::path old_;
};

} // namespace vantor::test
