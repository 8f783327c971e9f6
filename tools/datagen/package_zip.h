#pragma once
// Writing zip packages whose entries are deflated and protected with the
// traditional PKWARE encryption, the kind the engine's "zip" streams read.

#include <filesystem>
#include <string>
#include <vector>

namespace datagen {

struct TPackageEntry {
    std::string name; // stored name inside the package
    std::filesystem::path file;
};

// Replaces the package at `path`. An empty password stores the entries
// unencrypted. On failure nothing is left at `path`.
bool WritePackage(const std::filesystem::path& path, const std::vector<TPackageEntry>& entries,
                  const std::string& password);

} // namespace datagen
