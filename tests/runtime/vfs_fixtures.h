#pragma once
// Package fixtures for the virtual file system tests, made with Info-ZIP.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/stream.h"
#include "runtime/error.h"
#include "support/test_support.h"

namespace vantor::test {

using PackageFiles = std::vector<std::pair<std::string, std::string>>; // stored name, bytes

// Packs `files` (and empty `folders` entries) into the package at `package`
// (absolute path) with Info-ZIP; `stored` packs without compression.
inline std::string MakePackage(const TempDir& tmp, const std::string& package,
                               const PackageFiles& files, const std::string& password = "",
                               bool stored = false, const std::vector<std::string>& folders = {}) {
    static int serial = 0;
    const std::string stage = tmp.str() + "/.stage" + std::to_string(serial++);
    std::vector<std::string> argv = {"zip", "-q"};
    if (stored) argv.push_back("-0");
    if (!password.empty()) argv.insert(argv.end(), {"-P", password});
    argv.push_back(package);
    for (const auto& [name, bytes] : files) {
        tmp.Write(stage.substr(tmp.str().size() + 1) + "/" + name, bytes);
        argv.push_back(name);
    }
    for (const std::string& folder : folders) {
        std::filesystem::create_directories(stage + "/" + folder);
        argv.push_back(folder);
    }
    std::filesystem::create_directories(std::filesystem::path(package).parent_path());
    if (RunProgram(argv, stage) != 0) return "";
    std::filesystem::remove_all(stage);
    return package;
}

// Text-like bytes that deflate well but not trivially.
inline std::string SampleText(size_t size, unsigned seed = 1) {
    std::string text(size, ' ');
    for (char& c : text) {
        seed = seed * 1103515245u + 12345u;
        c = "abcdefghijklmnop \n"[(seed >> 16) % 18];
    }
    return text;
}

// The whole content of `url`, "<null>" when it does not open, or the text
// of the run-time error raised while opening or reading.
inline std::string ReadOrError(const std::string& url) {
    try {
        Ref<TStream> stream = ReadStream(url);
        return stream ? stream->ReadAll() : "<null>";
    } catch (const TRuntimeError& e) {
        return std::string("<error: ") + e.what() + ">";
    }
}

} // namespace vantor::test
