#pragma once
// Package fixtures for the virtual file system tests, made with Info-ZIP.

#include <cstdint>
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

// The ways Info-ZIP packs an entry that the engine reads.
struct Packing {
    const char* name;
    bool stored;
    const char* password;
};
inline const Packing kPackings[] = {
    {"deflated", false, ""},
    {"stored", true, ""},
    {"deflated_encrypted", false, "secret"},
    {"stored_encrypted", true, "secret"},
};

// A field of a package's first entry, at its offsets in the local header and
// in the central directory record.
struct TZipField {
    size_t local, central;
    int bytes;
};
inline constexpr TZipField kZipFlags{6, 8, 2}, kZipCrc{14, 16, 4}, kZipCompressedSize{18, 20, 4},
    kZipSize{22, 24, 4};

// The field as the central directory gives it.
inline uint32_t ZipField(const std::string& zip, const TZipField& field) {
    const size_t at = zip.find("PK\x01\x02") + field.central;
    uint32_t value = 0;
    for (int i = field.bytes - 1; i >= 0; --i)
        value = value << 8 | static_cast<uint8_t>(zip[at + size_t(i)]);
    return value;
}

// Writes the field in both headers of the first entry.
inline void SetZipField(std::string& zip, const TZipField& field, uint32_t value) {
    for (const size_t at :
         {zip.find("PK\x03\x04") + field.local, zip.find("PK\x01\x02") + field.central})
        for (int i = 0; i < field.bytes; ++i)
            zip[at + size_t(i)] = static_cast<char>(value >> (8 * i));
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
